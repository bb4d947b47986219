#include "host/sip/sip_key_sender.h"

#include "host/display/keyboard.h"
#include "host/display/virtual_keys.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host::sip {
namespace {

bool own_window(Hwnd h) {
    return !is_null(h) && window_thread(h) == current_thread_id();
}

constexpr LParam kPreviouslyDown = LParam{1} << 30;
constexpr LParam kReleased = LParam{1} << 31;

// The modifier bits a desktop key carries: a physical Shift or Ctrl held
// while a key of the panel is tapped counts, as it would on the device.
LParam held_modifiers() {
    LParam l = 0;
    if (key_down(VK_SHIFT)) l |= kKeyShiftHeld;
    if (key_down(VK_CONTROL)) l |= kKeyCtrlHeld;
    return l;
}

}  // namespace

Hwnd sip_key_target() {
    const Hwnd focus = get_focus();
    if (own_window(focus)) return focus;
    const Hwnd active = get_foreground_window();
    return own_window(active) ? active : kNoWindow;
}

void send_key_down(int vk, char16_t c, bool repeat) {
    const Hwnd target = sip_key_target();
    if (is_null(target)) return;
    // With Ctrl held a key gives its control character, which
    // translate_message makes as it does for the desktop's keys.
    if (vk != 0 && key_down(VK_CONTROL)) c = 0;
    if (vk != 0) {
        LParam l = 1 | held_modifiers();
        // The character goes along explicitly, so translate_message adds none.
        if (c != 0) l |= kKeyTextFollows;
        if (repeat) l |= kPreviouslyDown;
        post_message(target, WM_KEYDOWN, static_cast<WParam>(vk), l);
    }
    if (c != 0) post_message(target, WM_CHAR, c, 1);
}

void send_key_up(int vk) {
    const Hwnd target = sip_key_target();
    if (vk == 0 || is_null(target)) return;
    post_message(target, WM_KEYUP, static_cast<WParam>(vk),
                 1 | held_modifiers() | kPreviouslyDown | kReleased);
}

}  // namespace host::sip
