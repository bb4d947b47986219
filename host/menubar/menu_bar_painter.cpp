/*
 * Lays out, hit-tests and paints a menu bar from its MenuBarState at the screen's scale.
 * layout_menu_bar chooses between soft-key halves and a left-to-right run of command-bar buttons;
 * menu_bar_hit and paint_menu_bar each work it out again from the same state and size, so a tap
 * lands on the button drawn under it. Painting draws the bar's gradient and top line, then each
 * shown button (separator stroke, amber pressed key, image, drop-down arrow, centred text), then
 * the divider between two soft keys. A key shows greyed when its own state says so or when its
 * owner form is disabled.
 */
#include "host/menubar/menu_bar_painter.h"

#include <algorithm>

#include "host/popup/menu_layout.h"
#include "host/shell/chrome_shapes.h"
#include "host/shell/shell_font.h"
#include "host/window/window.h"

namespace host::detail {
namespace {

// Worked out again on every call, so layout and painting follow the screen's current size.
int scale_of() {
    return shell_scale(screen_size());
}

const DeviceFont* bar_font(Size size) {
    // The font is half the bar's height but at least 10: a 52-high bar asks for 26, and a 14-high
    // bar asks for 10.
    return shell_font(std::max(10, size.height / 2), true);
}

bool is_separator(const BarButton& b) {
    return (b.button.style & BTNS_SEP) != 0;
}

bool greyed(const BarButton& b) {
    // An indeterminate button shows greyed even when its enabled bit is also set.
    return !(b.button.state & TBSTATE_ENABLED) || (b.button.state & TBSTATE_INDETERMINATE);
}

// While a message box or dialog holds the form (its modal loop disabled it),
// the form's keys take nothing: they show greyed.
bool owner_enabled(const MenuBarState& bar) {
    // A bar whose owner is gone counts as enabled and keeps drawing its keys in the normal colour.
    return !is_window(bar.owner) || is_enabled(bar.owner);
}

bool has_arrow(const BarButton& b) {
    // BTNS_WHOLEDROPDOWN hides the arrow even when BTNS_DROPDOWN is set: style 0x08 draws an
    // arrow, and 0x88 does not.
    return (b.button.style & BTNS_DROPDOWN) && !(b.button.style & BTNS_WHOLEDROPDOWN);
}

bool has_image(const MenuBarState& bar, const BarButton& b) {
    // An image number outside the image list (I_IMAGENONE, or one at or past image_count) draws no
    // image and takes no width.
    return b.button.image >= 0 && b.button.image < bar.image_count;
}

// A key with neither text nor image is blank: nothing of it is drawn.
bool blank(const MenuBarState& bar, const BarButton& b) {
    // Text is judged after mnemonic markers are removed, so a caption of a lone "&" counts as no
    // text.
    return !has_image(bar, b) && menu_display_text(b.button.text).empty() && !has_arrow(b);
}

// Separators are skipped, the first two other buttons take the left and right halves, and every
// later button keeps an empty rectangle. At width 241, half is 120, so the right key is 121 wide.
std::vector<Rect> soft_key_layout(const MenuBarState& bar, Size size) {
    std::vector<Rect> rects(bar.buttons.size());
    const int half = size.width / 2;
    int shown = 0;
    for (std::size_t i = 0; i < bar.buttons.size() && shown < 2; ++i) {
        if (is_separator(bar.buttons[i])) continue;
        rects[i] = shown == 0 ? Rect(0, 0, half, size.height)
                              : Rect(half, 0, size.width - half, size.height);
        ++shown;
    }
    return rects;
}

// Each width adds up the parts: an image takes a square as tall as the bar, text takes its
// measured width plus a pad on each side, and an arrow takes 8 * scale. At scale 1 with height 26,
// a 30-pixel caption gives 42, and 50 with an arrow.
std::vector<Rect> command_bar_layout(const MenuBarState& bar, Size size) {
    std::vector<Rect> rects(bar.buttons.size());
    const int scale = scale_of();
    const int pad = 6 * scale;
    const DeviceFont* font = bar_font(size);
    int x = 2 * scale;
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        const BarButton& b = bar.buttons[i];
        int w = 0;
        if (is_separator(b)) {
            w = 6 * scale;
        } else {
            const std::u16string text = menu_display_text(b.button.text);
            if (has_image(bar, b)) w += size.height;
            if (!text.empty() && font) w += font->measure(text).width + 2 * pad;
            if (has_arrow(b)) w += 8 * scale;
            // A key is never narrower than the bar is tall.
            w = std::max(w, size.height);
        }
        // Buttons past the right edge are cut to what is left, and once x reaches the edge they
        // get width 0, so they are neither drawn nor hit.
        rects[i] = Rect(x, 0, std::min(w, std::max(0, size.width - x)), size.height);
        x += rects[i].width;
    }
    return rects;
}

void paint_button(DeviceContext& dc, const MenuBarState& bar, const BarButton& b, Rect r,
                  bool pressed, const DeviceFont* font) {
    const int scale = scale_of();
    if (is_separator(b)) {
        // A separator is a stroke one scale unit wide at its middle, covering the middle three
        // fifths of the height.
        dc.fill_rect(Rect(r.x + r.width / 2, r.y + r.height / 5, scale, r.height * 3 / 5),
                     chrome::kKeyDivider);
        return;
    }
    // A blank key draws nothing, not even the pressed highlight.
    if (blank(bar, b)) return;
    if (pressed) {
        // The pressed key turns amber, inset from the bar's line and ends.
        chrome::RoundedLook look;
        look.fill = chrome::kAccent;
        look.edge = chrome::kPressed;
        look.edge_width = chrome::kEdgeWidth * scale;
        look.radius = chrome::kCornerRadius * scale;
        const int inset = 3 * scale;
        chrome::paint_rounded(
            dc, Rect(r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset), look);
    }
    // Pressed takes precedence over greyed, so a held key shows accent text even while its owner
    // is disabled.
    const Pixel colour = pressed                            ? chrome::kAccentText
                         : greyed(b) || !owner_enabled(bar) ? chrome::kKeyGreyed
                                                            : chrome::kKeyText;
    if (has_image(bar, b)) {
        // The image is inset by 4 * scale within a square as tall as the bar, and the text area
        // then starts past that square, matching the width command_bar_layout gave it.
        const int side = r.height - 8 * scale;
        const Rect img(r.x + 4 * scale, r.y + 4 * scale, side, side);
        // The image number picks its square from the strip: image 3 at size 16 starts at x = 48.
        dc.stretch_blt(img, bar.images,
                       Rect(b.button.image * bar.image_size, 0, bar.image_size, bar.image_size));
        r = Rect(r.x + r.height, r.y, r.width - r.height, r.height);
    }
    if (has_arrow(b)) {
        const int s = 3 * scale;
        // The arrow is a downward triangle of s rows, each 2 pixels narrower than the one above (s
        // = 3 gives widths 6, 4 and 2), and the text area then loses the 8 * scale the layout
        // added for it.
        const int cx = r.right() - 6 * scale, cy = r.y + r.height / 2 - s / 2;
        for (int row = 0; row < s; ++row)
            dc.fill_rect(Rect(cx - s + row, cy + row, 2 * (s - row), 1), colour);
        r.width -= 8 * scale;
    }
    const std::u16string text = menu_display_text(b.button.text);
    if (!text.empty() && font)
        dc.draw_text(*font, colour, text, r, text_center | text_v_center | text_single_line);
}

// The soft keys' halves are parted by a thin line only when both show a key.
bool soft_keys_need_divider(const MenuBarState& bar, const std::vector<Rect>& rects) {
    int shown = 0;
    for (std::size_t i = 0; i < rects.size(); ++i)
        shown += !rects[i].empty() && !blank(bar, bar.buttons[i]);
    return shown == 2;
}

}  // namespace

std::vector<Rect> layout_menu_bar(const MenuBarState& bar, Size size) {
    return bar.layout == MenuBarLayout::soft_keys ? soft_key_layout(bar, size)
                                                  : command_bar_layout(bar, size);
}

int menu_bar_hit(const MenuBarState& bar, Size size, Point p) {
    const std::vector<Rect> rects = layout_menu_bar(bar, size);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (!is_separator(bar.buttons[i]) && rects[i].contains(p)) return static_cast<int>(i);
    return -1;
}

void paint_menu_bar(DeviceContext& dc, const MenuBarState& bar, Size size) {
    const int scale = scale_of();
    // The top line, one scale unit high, is drawn over the gradient before the buttons are drawn.
    chrome::fill_gradient(dc, Rect(0, 0, size.width, size.height), chrome::kCommandBar);
    dc.fill_rect(Rect(0, 0, size.width, scale), chrome::kCommandBarLine);
    const std::vector<Rect> rects = layout_menu_bar(bar, size);
    const DeviceFont* font = bar_font(size);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].empty()) continue;
        // At most one button is drawn pressed, the one whose index matches bar.pressed; -1 presses
        // none.
        paint_button(dc, bar, bar.buttons[i], rects[i], static_cast<int>(i) == bar.pressed, font);
    }
    if (bar.layout == MenuBarLayout::soft_keys && soft_keys_need_divider(bar, rects))
        dc.fill_rect(Rect(size.width / 2, size.height / 4, scale, size.height / 2),
                     chrome::kKeyDivider);
}

}  // namespace host::detail
