#include "host/shell/chrome_painter.h"

#include "host/display/display.h"
#include "host/shell/chrome.h"
#include "host/shell/chrome_shapes.h"
#include "host/shell/shell_font.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host::detail {
namespace {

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

// The shell's own windows over the forms: the menu bars in the strip and the
// open popup menus. They neither dim nor count as the form beneath a window.
bool shell_window(Hwnd h) {
    const std::u16string name = get_class_name(h);
    return name == u"menu_worker" || name == u"#32768";
}

// A modal window: one that asked to dim, or a form the user must answer
// first, seen by the form beneath it being disabled for its time (dialogs
// and message boxes disable their owners; popups and combo lists do not).
bool modal(Hwnd window) {
    if (dims_behind(window)) return true;
    if (!is_enabled(window) || shell_window(window)) return false;
    Hwnd beneath = kNoWindow;
    for (Hwnd h : top_level_z_order()) {
        if (h == window) break;
        if (is_visible(h) && !shell_window(h)) beneath = h;
    }
    return !is_null(beneath) && !is_enabled(beneath);
}

void redraw_bar() {
    redraw_screen_area(top_bar_rect());
}

}  // namespace

void paint_menu_strip(DeviceContext& dc, Size screen) {
    const Rect strip = menu_strip_rect();
    if (strip.empty()) return;
    chrome::fill_gradient(dc, strip, chrome::kCommandBar);
    dc.fill_rect(Rect(strip.x, strip.y, strip.width, shell_scale(screen)), chrome::kCommandBarLine);
}

void paint_behind_window(DeviceContext& dc, Hwnd window, const Rect& area) {
    if (modal(window)) chrome::dim(dc, area);
}

void paint_top_bar(DeviceContext& dc, Size screen) {
    const Rect bar = top_bar_rect();
    if (bar.empty()) return;
    const int scale = shell_scale(screen);
    chrome::fill_gradient(dc, bar, chrome::kTopBar);
    dc.fill_rect(Rect(bar.x, bar.bottom() - scale, bar.width, scale), chrome::kTopBarLine);
    const Hwnd form = chrome_form();
    Rect title_area(bar.x + 6 * scale, bar.y, bar.width - 12 * scale, bar.height - scale);
    // Half the bar high: legible down to the 20-pixel bar of the smallest phone.
    const DeviceFont* font = shell_font(bar.height / 2, true);
    if (ok_shown()) {
        const Rect ok = ok_button_rect(bar);
        title_area.width = ok.x - title_area.x - 4 * scale;
        const auto state = ok_pressed ? chrome::ButtonState::pressed : chrome::ButtonState::rest;
        chrome::paint_button(dc, ok, state, scale);
        if (font)
            dc.draw_text(*font, chrome::button_text(state), u"ok", ok,
                         text_center | text_v_center | text_single_line);
    }
    if (is_null(form) || !font) return;
    dc.draw_text(*font, chrome::kTopBarText, get_window_text(form), title_area,
                 text_left | text_v_center | text_single_line);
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
