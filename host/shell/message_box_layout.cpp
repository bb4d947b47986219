#include "host/shell/message_box_layout.h"

#include "host/shell/message_box.h"
#include "host/shell/shell_font.h"
#include "host/shell/text_wrap.h"

namespace host::detail {
namespace {

constexpr Pixel kFace = kWhite;
constexpr Pixel kEdge = rgb(0x30, 0x40, 0x60);
constexpr Pixel kText = kBlack;
constexpr Pixel kButton = rgb(0xE4, 0xE8, 0xF0);
constexpr Pixel kButtonPressed = rgb(0x24, 0x4E, 0xA8);
constexpr Pixel kWarning = rgb(0xF2, 0xC0, 0x1E);

void frame(DeviceContext& dc, const Rect& r, int t, Pixel c) {
    dc.fill_rect(Rect(r.x, r.y, r.width, t), c);
    dc.fill_rect(Rect(r.x, r.bottom() - t, r.width, t), c);
    dc.fill_rect(Rect(r.x, r.y, t, r.height), c);
    dc.fill_rect(Rect(r.right() - t, r.y, t, r.height), c);
}

// A yellow warning triangle with an exclamation mark, drawn row by row.
void paint_exclamation(DeviceContext& dc, const Rect& r, int scale) {
    for (int y = 0; y < r.height; ++y) {
        const int half = (y + 1) * r.width / (2 * r.height);
        dc.fill_rect(Rect(r.x + r.width / 2 - half, r.y + y, 2 * half, 1), kWarning);
    }
    const int bar = std::max(2, 2 * scale);
    const int cx = r.x + r.width / 2 - bar / 2;
    dc.fill_rect(Rect(cx, r.y + r.height * 3 / 10, bar, r.height * 2 / 5), kText);
    dc.fill_rect(Rect(cx, r.y + r.height * 4 / 5, bar, bar), kText);
}

}  // namespace

MessageBoxLayout layout_message_box(std::u16string_view text, uint32_t flags, Rect work,
                                    Size screen) {
    MessageBoxLayout l;
    l.scale = shell_scale(screen);
    const int s = l.scale, pad = 8 * s;
    l.text_pixels = 12 * s;
    const int width = std::max(work.width - 2 * 6 * s, 80 * s);
    const bool icon = (flags & 0xF0) == MB_ICONEXCLAMATION;
    const int icon_side = icon ? 32 * s : 0;
    const int text_x = pad + (icon ? icon_side + pad : 0);
    const int text_width = width - text_x - pad;
    if (const DeviceFont* font = shell_font(l.text_pixels, false))
        l.lines = wrap_text(*font, text, text_width);
    const DeviceFont* font = shell_font(l.text_pixels, false);
    const int line_height = font ? font->height() : l.text_pixels;
    const int text_height = static_cast<int>(l.lines.size()) * line_height;
    const int button_h = 24 * s, button_w = 64 * s;
    const int body = std::max(icon_side, text_height);
    const int height = std::min(pad + body + pad + button_h + pad, std::max(work.height, 1));
    l.window =
        Rect(work.x + (work.width - width) / 2, work.y + (work.height - height) / 2, width, height);
    if (icon) l.icon = Rect(pad, pad, icon_side, icon_side);
    l.text = Rect(text_x, pad, text_width, std::max(body, 0));
    l.button = Rect((width - button_w) / 2, height - pad - button_h, button_w, button_h);
    return l;
}

void paint_message_box(DeviceContext& dc, const MessageBoxLayout& l, bool pressed) {
    const Rect client(0, 0, l.window.width, l.window.height);
    dc.fill_rect(client, kFace);
    frame(dc, client, l.scale, kEdge);
    if (!l.icon.empty()) paint_exclamation(dc, l.icon, l.scale);
    if (const DeviceFont* font = shell_font(l.text_pixels, false)) {
        Rect line = Rect(l.text.x, l.text.y, l.text.width, font->height());
        for (const std::u16string& text : l.lines) {
            dc.draw_text(*font, kText, text, line, kTextLeft | kTextTop | kTextSingleLine);
            line = line.offset(0, font->height());
        }
    }
    dc.fill_rect(l.button, pressed ? kButtonPressed : kButton);
    frame(dc, l.button, l.scale, kEdge);
    if (const DeviceFont* font = shell_font(l.text_pixels, true))
        dc.draw_text(*font, pressed ? kWhite : kText, u"OK", l.button,
                     kTextCenter | kTextVCenter | kTextSingleLine);
}

}  // namespace host::detail
