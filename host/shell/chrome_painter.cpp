#include "host/shell/chrome_painter.h"

#include "host/display/screen.h"
#include "host/shell/chrome.h"
#include "host/shell/shell_font.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host::detail {
namespace {

constexpr Pixel kBarTop = rgb(0x24, 0x4E, 0xA8);
constexpr Pixel kBarBottom = rgb(0x12, 0x2E, 0x70);
constexpr Pixel kBarText = kWhite;
constexpr Pixel kStrip = rgb(0xE6, 0xEA, 0xF2);
constexpr Pixel kStripEdge = rgb(0x9A, 0xA6, 0xBC);
constexpr Pixel kButtonEdge = rgb(0xC8, 0xD6, 0xF4);
constexpr Pixel kButtonPressed = rgb(0x6A, 0x8C, 0xD8);

bool ok_pressed = false;

Rect ok_button_rect(const Rect& bar) {
    const int margin = bar.height / 6;
    const int h = bar.height - 2 * margin;
    const int w = h * 3 / 2;
    return Rect(bar.right() - margin - w, bar.y + margin, w, h);
}

bool ok_shown() {
    return done_button_shown(chrome_form());
}

void redraw_bar() {
    if (Screen* screen = current_screen()) screen->mark_dirty(top_bar_rect());
}

// A vertical blend between two colours, one line at a time.
void fill_gradient(DeviceContext& dc, const Rect& r, Pixel top, Pixel bottom) {
    for (int y = 0; y < r.height; ++y) {
        auto mix = [&](int shift) {
            const int a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
            return static_cast<uint8_t>(a + (b - a) * y / std::max(1, r.height - 1));
        };
        dc.fill_rect(Rect(r.x, r.y + y, r.width, 1), rgb(mix(16), mix(8), mix(0)));
    }
}

void frame(DeviceContext& dc, const Rect& r, int t, Pixel colour) {
    dc.fill_rect(Rect(r.x, r.y, r.width, t), colour);
    dc.fill_rect(Rect(r.x, r.bottom() - t, r.width, t), colour);
    dc.fill_rect(Rect(r.x, r.y, t, r.height), colour);
    dc.fill_rect(Rect(r.right() - t, r.y, t, r.height), colour);
}

}  // namespace

void paint_menu_strip(DeviceContext& dc, Size screen) {
    const Rect strip = menu_strip_rect();
    if (strip.empty()) return;
    dc.fill_rect(strip, kStrip);
    dc.fill_rect(Rect(strip.x, strip.y, strip.width, shell_scale(screen)), kStripEdge);
}

void paint_top_bar(DeviceContext& dc, Size screen) {
    const Rect bar = top_bar_rect();
    if (bar.empty()) return;
    const int scale = shell_scale(screen);
    fill_gradient(dc, bar, kBarTop, kBarBottom);
    const Hwnd form = chrome_form();
    Rect title_area(bar.x + 6 * scale, bar.y, bar.width - 12 * scale, bar.height);
    if (ok_shown()) {
        const Rect ok = ok_button_rect(bar);
        title_area.width = ok.x - title_area.x - 4 * scale;
        if (ok_pressed) dc.fill_rect(ok, kButtonPressed);
        frame(dc, ok, scale, kButtonEdge);
        if (const DeviceFont* font = shell_font(bar.height * 2 / 5, true))
            dc.draw_text(*font, kBarText, u"ok", ok, kTextCenter | kTextVCenter | kTextSingleLine);
    }
    if (is_null(form)) return;
    if (const DeviceFont* font = shell_font(bar.height * 2 / 5, true))
        dc.draw_text(*font, kBarText, get_window_text(form), title_area,
                     kTextLeft | kTextVCenter | kTextSingleLine);
}

bool chrome_press(Point p) {
    const Rect bar = top_bar_rect();
    if (!bar.contains(p)) return false;
    ok_pressed = ok_shown() && ok_button_rect(bar).contains(p);
    if (ok_pressed) redraw_bar();
    return true;
}

void chrome_release(Point p) {
    if (!ok_pressed) return;
    ok_pressed = false;
    redraw_bar();
    const Hwnd form = chrome_form();
    if (ok_shown() && ok_button_rect(top_bar_rect()).contains(p))
        post_message(form, WM_COMMAND, 1, 0);  // IDOK
}

void chrome_cancel() {
    if (ok_pressed) redraw_bar();
    ok_pressed = false;
}

}  // namespace host::detail
