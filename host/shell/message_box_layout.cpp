/*
 * Lays out and paints the shell's message box at the shell's scale. layout_message_box wraps the
 * text in the shell font to fit beside the optional icon and fixes the window, icon, text and
 * button rectangles. paint_message_box draws from that layout alone, so both ask for the same font
 * size (text_pixels) to keep the wrapped lines and the line height in step. The window rectangle
 * is in screen pixels; the others are in client coordinates.
 */
#include "host/shell/message_box_layout.h"

#include "host/shell/chrome_shapes.h"
#include "host/shell/message_box.h"
#include "host/shell/shell_font.h"
#include "host/shell/text_wrap.h"

namespace host::detail {
namespace {

// An amber warning triangle with a dark exclamation mark, drawn row by row
// with the slanted sides blended.
void paint_exclamation(DeviceContext& dc, const Rect& r, int scale) {
    // The triangle widens linearly from apex to base; each row is a centred span with anti-aliased
    // ends.
    for (int y = 0; y < r.height; ++y) {
        // The half width at this row, in 1/256 pixels, for soft edges.
        const int half = (2 * y + 1) * r.width * 128 / (2 * r.height);
        const int whole = half / 256, part = half % 256;
        const int cx = r.x + r.width / 2;
        dc.fill_rect(Rect(cx - whole, r.y + y, 2 * whole, 1), chrome::kIconWarning);
        // The partial pixels at both ends.
        for (int x : {cx - whole - 1, cx + whole}) {
            // Written directly on the surface, so the origin is added and the clip checked here.
            const DeviceContext::State s = dc.save();
            const Point p{x + s.origin.x, r.y + y + s.origin.y};
            if (s.clip.contains(p))
                dc.surface().set(
                    p.x, p.y, chrome::blend(dc.surface().at(p.x, p.y), chrome::kIconWarning, part));
        }
    }
    // The stroke is at least 2 pixels wide; the stem runs from 30% to 70% of the height and the
    // dot sits at 80%.
    const int bar = std::max(2, 2 * scale);
    const int cx = r.x + r.width / 2 - bar / 2;
    dc.fill_rect(Rect(cx, r.y + r.height * 3 / 10, bar, r.height * 2 / 5), chrome::kAccentText);
    dc.fill_rect(Rect(cx, r.y + r.height * 4 / 5, bar, bar), chrome::kAccentText);
}

}  // namespace

MessageBoxLayout layout_message_box(std::u16string_view text, uint32_t flags, Rect work,
                                    Size screen) {
    MessageBoxLayout l;
    l.scale = shell_scale(screen);
    const int s = l.scale, pad = 8 * s;
    l.text_pixels = 12 * s;
    // The work area less 6 * s on each side, but never narrower than 80 * s, even where that
    // exceeds the work area.
    const int width = std::max(work.width - 2 * 6 * s, 80 * s);
    // Only the icon bits of the flags are compared, so other bits set alongside do not hide the
    // icon.
    const bool icon = (flags & 0xF0) == MB_ICONEXCLAMATION;
    const int icon_side = icon ? 32 * s : 0;
    const int text_x = pad + (icon ? icon_side + pad : 0);
    const int text_width = width - text_x - pad;
    if (const DeviceFont* font = shell_font(l.text_pixels, false))
        l.lines = wrap_text(*font, text, text_width);
    const DeviceFont* font = shell_font(l.text_pixels, false);
    // Without a font there are no lines, so this fallback height multiplies zero.
    const int line_height = font ? font->height() : l.text_pixels;
    const int text_height = static_cast<int>(l.lines.size()) * line_height;
    const int button_h = 24 * s, button_w = 64 * s;
    const int body = std::max(icon_side, text_height);
    // The box is never taller than the work area (at least 1). For s 1 with an icon and 3 lines of
    // 14 pixels: 8 + 42 + 8 + 24 + 8 = 90.
    const int height = std::min(pad + body + pad + button_h + pad, std::max(work.height, 1));
    l.window =
        Rect(work.x + (work.width - width) / 2, work.y + (work.height - height) / 2, width, height);
    if (icon) l.icon = Rect(pad, pad, icon_side, icon_side);
    l.text = Rect(text_x, pad, text_width, std::max(body, 0));
    // Placed from the bottom edge, so the button stays inside the box even when the height was
    // clamped.
    l.button = Rect((width - button_w) / 2, height - pad - button_h, button_w, button_h);
    return l;
}

void paint_message_box(DeviceContext& dc, const MessageBoxLayout& l, bool pressed) {
    const Rect client(0, 0, l.window.width, l.window.height);
    const int e = chrome::kEdgeWidth * l.scale;
    // The whole client is filled with the edge colour first, then the body is painted inside it,
    // leaving an edge e pixels wide all round.
    dc.fill_rect(client, chrome::kSurfaceEdge);
    const Rect body(e, e, client.width - 2 * e, client.height - 2 * e);
    chrome::fill_gradient(dc, body, chrome::kSurface);
    dc.fill_rect(Rect(body.x, body.y, body.width, l.scale), chrome::kSurfaceHighlight);
    if (!l.icon.empty()) paint_exclamation(dc, l.icon, l.scale);
    if (const DeviceFont* font = shell_font(l.text_pixels, false)) {
        Rect line = Rect(l.text.x, l.text.y, l.text.width, font->height());
        for (const std::u16string& text : l.lines) {
            dc.draw_text(*font, chrome::kTextPrimary, text, line,
                         text_left | text_top | text_single_line);
            // Each line steps down by the font's own height, the same height the layout used to
            // size the text.
            line = line.offset(0, font->height());
        }
    }
    // OK is the box's one action: amber, darker while pressed.
    const auto state = pressed ? chrome::ButtonState::pressed : chrome::ButtonState::accent;
    chrome::paint_button(dc, l.button, state, l.scale);
    if (const DeviceFont* font = shell_font(l.text_pixels, true))
        dc.draw_text(*font, chrome::button_text(state), u"OK", l.button,
                     text_center | text_v_center | text_single_line);
}

}  // namespace host::detail
