#include "host/popup/menu_painter.h"

#include "host/shell/chrome_shapes.h"

namespace host {
namespace {

// A check mark drawn with two strokes, in the check column.
void draw_check(DeviceContext& dc, const Rect& column, Pixel colour, std::int32_t scale) {
    // A little left of the column's centre, so the mark keeps clear of the caption.
    const std::int32_t cx = column.x + column.width / 2 - scale, cy = column.y + column.height / 2;
    for (std::int32_t i = 0; i < 3 * scale; ++i)
        dc.fill_rect(Rect(cx - 3 * scale + i, cy + i - scale, scale, 2 * scale), colour);
    for (std::int32_t i = 0; i < 5 * scale; ++i)
        dc.fill_rect(Rect(cx + i, cy + scale - i, scale, 2 * scale), colour);
}

// A small right-pointing triangle in the arrow column.
void draw_arrow(DeviceContext& dc, const Rect& column, Pixel colour, std::int32_t scale) {
    const std::int32_t half = 4 * scale, x = column.x + column.width / 2 - half / 2;
    const std::int32_t cy = column.y + column.height / 2;
    for (std::int32_t i = 0; i < half; ++i)
        dc.fill_rect(Rect(x + i, cy - (half - i), 1, 2 * (half - i)), colour);
}

void paint_row(DeviceContext& dc, const PopupMenu::Entry& e, const Rect& row, bool lit,
               const DeviceFont* font, const MenuMetrics& m) {
    if (!e.selectable()) {
        dc.fill_rect(
            Rect(row.x + m.padding, row.y + row.height / 2, row.width - 2 * m.padding, m.scale),
            chrome::kKeyDivider);
        return;
    }
    if (lit) {
        chrome::RoundedLook look;
        look.fill = chrome::kAccent;
        look.edge = chrome::kPressed;
        look.edge_width = chrome::kEdgeWidth * m.scale;
        look.radius = chrome::kCornerRadius * m.scale / 2;
        chrome::paint_rounded(dc, Rect(row.x + m.scale, row.y, row.width - 2 * m.scale, row.height),
                              look);
    }
    const Pixel text = e.greyed() ? chrome::kTextDisabled
                       : lit      ? chrome::kAccentText
                                  : chrome::kTextPrimary;
    // The check mark is what matters in a row: amber unless the row is.
    const Pixel mark = e.greyed() || lit ? text : chrome::kAccent.bottom;
    if (e.checked()) draw_check(dc, Rect(row.x, row.y, m.check_width, row.height), mark, m.scale);
    if (e.kind == PopupMenu::Kind::submenu)
        draw_arrow(dc,
                   Rect(row.right() - m.padding - m.arrow_width, row.y, m.arrow_width, row.height),
                   text, m.scale);
    if (font == nullptr) return;
    const Rect inner(row.x + m.check_width, row.y,
                     row.width - m.check_width - m.arrow_width - m.padding, row.height);
    dc.draw_text(*font, text, menu_display_text(e.caption), inner,
                 text_left | text_v_center | text_single_line);
    if (!e.shortcut.empty())
        dc.draw_text(*font, lit || e.greyed() ? text : chrome::kTextSecondary, e.shortcut, inner,
                     text_right | text_v_center | text_single_line);
}

}  // namespace

void paint_menu_level(DeviceContext& dc, const MenuTracker::Level& level, const DeviceFont* font,
                      const MenuMetrics& m) {
    const Rect all(0, 0, level.layout.rect.width, level.layout.rect.height);
    // The panel's corners stay square: the menu is a window of its own, and
    // nothing beneath it shows through.
    dc.fill_rect(all, chrome::kSurfaceEdge);
    const Rect inside(m.border, m.border, all.width - 2 * m.border, all.height - 2 * m.border);
    chrome::fill_gradient(dc, inside, chrome::kSurface);
    dc.fill_rect(Rect(inside.x, inside.y, inside.width, m.scale), chrome::kSurfaceHighlight);
    const auto& entries = level.menu->entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        paint_row(dc, entries[i], level.layout.rows[i], static_cast<int>(i) == level.highlight,
                  font, m);
}

}  // namespace host
