/*
 * Keeps the chrome's per-window flags and the input panel state, and derives the top bar, menu
 * strip and work-area rectangles from the screen size, the TUNELATHE_DEVICE kind and the active
 * form's full-screen flag. The flags live in one process-wide map keyed by window handle; setters
 * ignore handles that are not windows and then redraw the whole screen, while getters first drop
 * the entries of destroyed windows. A window with no entry reads as all flags off.
 */
#include "host/shell/chrome.h"

#include <map>

#include "host/core/environment.h"
#include "host/display/display.h"
#include "host/display/screen_layer.h"
#include "host/display/screen_size.h"
#include "host/shell/chrome_layer.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace {

struct FormChrome {
    bool fullscreen = false;
    bool done_button = false;
    bool dim_behind = false;
};

struct ChromeState {
    std::map<Hwnd, FormChrome> forms;
    bool input_panel = false;
};

ChromeState& state() {
    static ChromeState s;
    return s;
}

// The chrome stands on the screen of every program that uses the shell: this
// file is part of each of them, and its start puts the chrome among the layers.
const bool chrome_on_screen = [] {
    detail::add_screen_layer(&detail::chrome_layer(), detail::LayerLevel::bars);
    return true;
}();

// The form the chrome is drawn for: the active top-level window of this process.
Hwnd active_form() {
    const Hwnd h = get_foreground_window();
    // Only a foreground top-level window of the calling thread counts, so a child, another
    // thread's window or no foreground window gives kNoWindow.
    return !is_null(h) && is_null(get_parent(h)) && window_thread(h) == current_thread_id()
               ? h
               : kNoWindow;
}

FormChrome chrome_of(Hwnd form) {
    // Pruning on each read means a handle whose window is gone reads as all flags off.
    std::erase_if(state().forms, [](const auto& entry) { return !is_window(entry.first); });
    auto it = state().forms.find(form);
    return it == state().forms.end() ? FormChrome{} : it->second;
}

void chrome_changed() {
    const Size s = screen_size();
    redraw_screen_area(Rect(0, 0, s.width, s.height));
}

// The input panel's height: the drawn keyboard of a 240-pixel-wide screen is 80 high.
int input_panel_height(Size screen) {
    // One 80-pixel step per 240 pixels of the shorter side, at least one: 240x320 gives 80,
    // 480x640 gives 160, 176x220 gives 80.
    return 80 * std::max(1, std::min(screen.width, screen.height) / 240);
}

}  // namespace

int top_bar_height(Size screen, bool smartphone, bool fullscreen) {
    if (fullscreen) return 0;
    if (!smartphone) return screen.width < 480 ? 26 : 52;
    switch (screen.width) {
        case 176:
            return 20;
        case 240:
        case 320:
        case 400:
            return 27;
        case 352:
            return 40;
        case 480:
        case 640:
        case 800:
            return 54;
        default:
            return 0;
    }
}

bool device_is_smartphone() {
    return detail::lower_ascii(environment("TUNELATHE_DEVICE")) == "smartphone";
}

int device_system_version() {
    return detail::lower_ascii(environment("TUNELATHE_DEVICE")) == "pocketpc2003" ? 4 : 5;
}

void set_full_screen(Hwnd form, bool fullscreen) {
    if (!is_window(form)) return;
    // operator[] adds an entry with the other flags off when the form has none.
    state().forms[form].fullscreen = fullscreen;
    chrome_changed();
}

bool is_full_screen(Hwnd form) {
    return chrome_of(form).fullscreen;
}

void set_done_button(Hwnd form, bool shown) {
    if (!is_window(form)) return;
    state().forms[form].done_button = shown;
    chrome_changed();
}

bool done_button_shown(Hwnd form) {
    return chrome_of(form).done_button;
}

void set_dim_behind(Hwnd window, bool dim) {
    if (!is_window(window)) return;
    state().forms[window].dim_behind = dim;
    chrome_changed();
}

bool dims_behind(Hwnd window) {
    return chrome_of(window).dim_behind;
}

Rect top_bar_rect() {
    const Size s = screen_size();
    const Hwnd form = active_form();
    return Rect(0, 0, s.width, top_bar_height(s, device_is_smartphone(), is_full_screen(form)));
}

Rect menu_strip_rect() {
    const Size s = screen_size();
    const int h = top_bar_rect().height;
    // Same height as the top bar at the bottom edge, so the strip is zero high while the active
    // form is full screen.
    return Rect(0, s.height - h, s.width, h);
}

Rect work_area_rect() {
    return detail::work_area_rect(screen_size());
}

Rect work_area_of(Size screen, bool smartphone, bool fullscreen) {
    const int h = top_bar_height(screen, smartphone, fullscreen);
    // Equal bars at top and bottom: a 240x320 Smartphone screen has 27-pixel bars and a work area
    // at y 27, 266 high; a screen too short for both bars gives a height of 0.
    return Rect(0, h, screen.width, std::max(0, screen.height - 2 * h));
}

Rect detail::work_area_rect(Size s) {
    return work_area_of(s, device_is_smartphone(), is_full_screen(active_form()));
}

Rect visible_desktop_rect() {
    Rect work = work_area_rect();
    if (state().input_panel)
        work.height = std::max(0, work.height - input_panel_height(screen_size()));
    return work;
}

void set_input_panel(bool up) {
    // An unchanged state causes no redraw and no WM_SETTINGCHANGE.
    if (state().input_panel == up) return;
    state().input_panel = up;
    chrome_changed();
    // The visible desktop changed: forms place themselves again.
    for (Hwnd h : top_level_z_order()) send_message(h, WM_SETTINGCHANGE, 0xE0, 0);
}

bool input_panel_up() {
    return state().input_panel;
}

Hwnd detail::chrome_form() {
    return active_form();
}

}  // namespace host
