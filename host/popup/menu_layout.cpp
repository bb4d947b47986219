/*
 * Computes popup-menu geometry. for_screen derives the metrics from the screen's shorter side and
 * the font. measure_menu sizes one level from its widest caption and shortcut, with rows relative
 * to the level. place_menu and place_submenu then put a measured size onto the screen, always
 * clamped inside it. menu_display_text strips mnemonic markers, both here for measuring and
 * elsewhere for drawing.
 */
#include "host/popup/menu_layout.h"

#include <algorithm>

namespace host {
namespace {

std::int32_t text_width(const DeviceFont* font, std::u16string_view text) {
    // With no font, all text measures 0, so only the fixed columns give a menu its width.
    return font ? font->measure(text).width : 0;
}

std::int32_t clamp_into(std::int32_t pos, std::int32_t length, std::int32_t limit) {
    // The position is moved back until the end fits, then floored at 0. Position 200 with length
    // 80 on 240 gives 160, and length 300 gives 0.
    return std::max(0, std::min(pos, limit - length));
}

}  // namespace

MenuMetrics MenuMetrics::for_screen(Size screen, const DeviceFont* font) {
    MenuMetrics m;
    // The scale uses the shorter side: 240x320 gives 1, 640x480 gives 2, and a 200-wide screen
    // gives 0, which is raised to 1.
    m.scale = std::max(1, std::min(screen.width, screen.height) / 240);
    const std::int32_t text = font ? font->height() : 12 * m.scale;
    m.border = m.scale;
    m.row_height = text + 6 * m.scale;
    m.separator_height = 5 * m.scale;
    m.check_width = 14 * m.scale;
    m.arrow_width = 12 * m.scale;
    m.shortcut_gap = 16 * m.scale;
    m.padding = 4 * m.scale;
    return m;
}

std::u16string menu_display_text(std::u16string_view caption) {
    std::u16string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // An '&' is dropped and the character after it is always kept, so "&&" gives "&", and a
        // trailing '&' vanishes.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        out += caption[i];
    }
    return out;
}

MenuLevelLayout measure_menu(const PopupMenu& menu, const DeviceFont* font, const MenuMetrics& m) {
    std::int32_t caption = 0, shortcut = 0;
    for (const auto& e : menu.entries()) {
        caption = std::max(caption, text_width(font, menu_display_text(e.caption)));
        shortcut = std::max(shortcut, text_width(font, e.shortcut));
    }
    // The arrow column is reserved even in a menu without sub-menus. At scale 1, a 60-pixel
    // caption with no shortcut gives 14 + 60 + 12 + 4 = 90.
    const std::int32_t inner = m.check_width + caption +
                               (shortcut ? m.shortcut_gap + shortcut : 0) + m.arrow_width +
                               m.padding;
    MenuLevelLayout layout;
    std::int32_t y = m.border;
    for (const auto& e : menu.entries()) {
        // Rows that cannot be selected take the separator height.
        const std::int32_t h = e.selectable() ? m.row_height : m.separator_height;
        layout.rows.emplace_back(m.border, y, inner, h);
        y += h;
    }
    // The rectangle is at the origin, and its position is left to the placement functions. An
    // empty menu at scale 1 is 32 by 2.
    layout.rect = Rect(0, 0, inner + 2 * m.border, y + m.border);
    return layout;
}

Rect place_menu(Size menu, Point point, MenuHAlign h, MenuVAlign v, Size screen) {
    std::int32_t x = point.x, y = point.y;
    if (h == MenuHAlign::center) x -= menu.width / 2;
    if (h == MenuHAlign::right) x -= menu.width;
    if (v == MenuVAlign::center) y -= menu.height / 2;
    // Alignment is applied before clamping, so a bottom-aligned menu ends at the point unless the
    // screen's top edge pushes it down.
    if (v == MenuVAlign::bottom) y -= menu.height;
    return {clamp_into(x, menu.width, screen.width), clamp_into(y, menu.height, screen.height),
            menu.width, menu.height};
}

Rect place_submenu(Size menu, const Rect& parent, const Rect& row, Size screen) {
    // Right of the parent when it fits, else left of it; when neither side
    // fits, on the roomier side, moved in so it covers as little as it must.
    const std::int32_t room_right = screen.width - parent.right(), room_left = parent.x;
    std::int32_t x = parent.right();
    // On a 240-wide screen with the parent at x 100 and width 100, the room is 40 right and 100
    // left: an 80-wide menu goes to x 20. A 120-wide one fits neither side, takes the roomier
    // left, and is clamped from -20 to 0.
    if (menu.width > room_right && (menu.width <= room_left || room_left > room_right))
        x = parent.x - menu.width;
    // The sub-menu's top lines up with the parent row's top, moved up only as far as the screen's
    // bottom requires.
    return {clamp_into(x, menu.width, screen.width), clamp_into(row.y, menu.height, screen.height),
            menu.width, menu.height};
}

}  // namespace host
