#include "host/shell/message_box.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/core/text.h"
#include "host/display/display.h"
#include "host/display/keyboard.h"
#include "host/display/paint_dc.h"
#include "host/display/virtual_keys.h"
#include "host/shell/chrome.h"
#include "host/shell/message_box_layout.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace {

struct BoxState {
    detail::MessageBoxLayout layout;
    bool pressed = false;  // the OK button, while the pointer holds it
    bool done = false;
};

BoxState* state_of(Hwnd h) {
    return static_cast<BoxState*>(get_window_data(h));
}

Point point_of(LParam l) {
    return {low_word(l), high_word(l)};
}

void set_pressed(Hwnd h, BoxState& s, bool pressed) {
    if (s.pressed == pressed) return;
    s.pressed = pressed;
    invalidate_rect(h, &s.layout.button);
}

LResult box_proc(Hwnd h, uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_CREATE) {
        set_window_data(h, reinterpret_cast<const CreateInfo*>(lparam)->create_param);
        return 0;
    }
    BoxState* s = state_of(h);
    if (!s) return def_window_proc(h, message, wparam, lparam);
    switch (message) {
        case WM_PAINT: {
            PaintDc paint(h);
            detail::paint_message_box(paint.dc(), s->layout, s->pressed);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (s->layout.button.contains(point_of(lparam))) {
                set_capture(h);
                set_pressed(h, *s, true);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (get_capture() == h) set_pressed(h, *s, s->layout.button.contains(point_of(lparam)));
            return 0;
        case WM_LBUTTONUP:
            if (get_capture() != h) return 0;
            // The press is over before the click counts, so no second release reaches it.
            s->done = s->pressed && s->layout.button.contains(point_of(lparam));
            release_capture();
            return 0;
        case WM_CAPTURECHANGED:
            set_pressed(h, *s, false);
            return 0;
        case WM_KEYDOWN:
            if (wparam == VK_RETURN || wparam == VK_ESCAPE || wparam == VK_SPACE) s->done = true;
            return 0;
        case WM_COMMAND:
            if (wparam == static_cast<WParam>(IDOK)) s->done = true;
            return 0;
        case WM_CLOSE:  // the desktop's close button answers the box
            s->done = true;
            return 0;
        default:
            return def_window_proc(h, message, wparam, lparam);
    }
}

bool register_box_class() {
    static const bool registered =
        register_class({kMessageBoxClass, 0, &box_proc}) || class_exists(kMessageBoxClass);
    return registered;
}

// The box's own loop: every other window and timer is served meanwhile.
void run_until_answered(Hwnd box, const BoxState& state) {
    Message m;
    while (!state.done && is_window(box)) {
        if (!get_message(m)) {
            post_quit_message(static_cast<int>(m.wparam));  // the outer loops end too
            return;
        }
        translate_message(m);
        dispatch_message(m);
    }
}

}  // namespace

int message_box(Hwnd owner, std::u16string_view text, std::u16string_view caption, uint32_t flags) {
    std::string why;
    if (!open_display(&why) || !register_box_class()) {
        // Nowhere to show it: the user still reads it on the terminal.
        std::fprintf(stderr, "%s: %s\n", utf16_to_utf8(caption).c_str(),
                     utf16_to_utf8(text).c_str());
        return 0;
    }
    // A press in progress ends without a click: the box takes the pointer.
    if (!is_null(get_capture())) release_capture();
    BoxState state;
    state.layout = detail::layout_message_box(text, flags, work_area_rect(), screen_size());
    WindowCreate create;
    create.class_name = kMessageBoxClass;
    create.title = std::u16string(caption);
    create.style = WS_POPUP | WS_VISIBLE;
    create.rect = state.layout.window;
    create.create_param = &state;
    const Hwnd box = create_window(create);
    if (is_null(box)) return 0;
    set_dim_behind(box, true);
    const bool disable_owner = is_window(owner) && is_enabled(owner);
    if (disable_owner) enable_window(owner, false);
    const Hwnd old_focus = get_focus();
    set_foreground_window(box);
    set_focus(box);
    run_until_answered(box, state);
    // The owner is enabled again before the box goes, so it takes the activation back.
    if (disable_owner) enable_window(owner, true);
    destroy_window(box);
    if (is_window(owner)) set_foreground_window(owner);
    if (is_window(old_focus)) set_focus(old_focus);
    return IDOK;
}

}  // namespace host
