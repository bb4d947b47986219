/*
 * Provides the Back key's shell services. It turns the WM_HOTKEY for VK_TBACK into Backspace
 * messages posted to the focus window, and it counts go-back requests in a file-scope counter.
 */
#include "host/menubar/shell_back.h"

#include "host/display/virtual_keys.h"
#include "host/menubar/menu_bar.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace {

int go_back_requests = 0;

}  // namespace

bool send_back_to_focus_window(uint32_t message, WParam, LParam lparam) {
    const Hwnd focus = get_focus();
    // The key comes in the high word of lparam, and the key-up flag (MOD_KEYUP) in the low word.
    if (message != WM_HOTKEY || is_null(focus) || (high_word(lparam) & 0xFFFF) != VK_TBACK)
        return false;
    if (lparam & MOD_KEYUP) {
        // The lparam gives a repeat count of 1 and sets bits 30 and 31, the previous-state and
        // transition flags of a key release.
        post_message(focus, WM_KEYUP, VK_BACK, LParam{1} | LParam{3} << 30);
    } else {
        post_message(focus, WM_KEYDOWN, VK_BACK, 1);
        // The character follows the key down, so a window that reads characters also receives the
        // backspace.
        post_message(focus, WM_CHAR, u'\b', 1);
    }
    return true;
}

void shell_go_back() {
    ++go_back_requests;
}

int shell_go_back_count() {
    return go_back_requests;
}

}  // namespace host
