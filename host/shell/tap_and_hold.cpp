#include "host/shell/tap_and_hold.h"

#include <cstdlib>

#include "host/core/tick_count.h"
#include "host/display/display.h"
#include "host/display/keyboard.h"
#include "host/display/virtual_keys.h"
#include "host/shell/shell_font.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace {

bool is_pointer_message(uint32_t m) {
    return m >= WM_MOUSEMOVE && m <= WM_RBUTTONUP;
}

// How far the stylus may wander and still be held (screen pixels).
int hold_slop() {
    return 5 * detail::shell_scale(screen_size());
}

bool moved_away(Point start, Point now) {
    return std::abs(now.x - start.x) > hold_slop() || std::abs(now.y - start.y) > hold_slop();
}

}  // namespace

bool recognize_hold(Hwnd window, Point client_point) {
    if (key_down(VK_RBUTTON)) return true;
    if (!is_window(window) || !key_down(VK_LBUTTON)) return false;
    if (!display_open()) return false;
    const Point start = pointer_position();
    (void)client_point;  // the pointer is followed on the screen, where the press began
    const uint64_t until = monotonic_ms() + kHoldTimeMs;
    for (;;) {
        if (!key_down(VK_LBUTTON) || moved_away(start, pointer_position())) return false;
        const uint64_t now = monotonic_ms();
        if (now >= until) return true;
        Message m;
        if (!peek_message(m, kNoWindow, 0, 0, PM_NOREMOVE)) {
            wait_message(static_cast<int>(until - now));
            continue;
        }
        if (is_pointer_message(m.message)) {
            if (m.message != WM_MOUSEMOVE) return false;  // the press ends: left for its window
            peek_message(m, kNoWindow, m.message, m.message, PM_REMOVE);  // a tremble within reach
            continue;
        }
        peek_message(m, kNoWindow, 0, 0, PM_REMOVE);
        if (m.message == WM_QUIT) {
            post_quit_message(static_cast<int>(m.wparam));
            return false;
        }
        translate_message(m);
        dispatch_message(m);
    }
}

}  // namespace host
