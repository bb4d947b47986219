/*
 * Chains the owner form's window procedure so that the owner's messages reach its bar.
 * subclass_owner records the previous procedure for each owner in a process-wide map and installs
 * owner_proc. owner_proc redraws the bar when the owner is enabled or disabled, destroys the bar
 * on WM_DESTROY, offers every other message to menu_bar_owner_message, and passes on whatever the
 * bar did not take. unsubclass_owner restores the previous procedure only while owner_proc is
 * still installed; otherwise the entry stays, with no bar, so that calls through a later hook
 * still reach the previous procedure.
 */
#include "host/menubar/owner_subclass.h"

#include <map>

#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host::detail {
namespace {

struct Chained {
    WindowProc previous = nullptr;
    Hwnd bar = kNoWindow;
};

// Kept after the bar goes while another hook chained over ours still calls us.
std::map<Hwnd, Chained>& chains() {
    static std::map<Hwnd, Chained> c;
    return c;
}

LResult owner_proc(Hwnd owner, uint32_t message, WParam wparam, LParam lparam) {
    auto it = chains().find(owner);
    if (it == chains().end()) return def_window_proc(owner, message, wparam, lparam);
    // A copy, because WM_DESTROY erases the entry while the previous procedure is still needed for
    // the final call.
    const Chained chained = it->second;
    // The bar is repainted because its keys show greyed while the owner is disabled; WM_ENABLE
    // itself still goes on to the previous procedure.
    if (message == WM_ENABLE && is_window(chained.bar)) invalidate_rect(chained.bar, nullptr);
    if (message == WM_DESTROY) {
        // The bar goes with its form.
        if (is_window(chained.bar)) destroy_window(chained.bar);
        // Only the entry is removed; WM_DESTROY still reaches the previous procedure below.
        chains().erase(owner);
    } else if (is_window(chained.bar) &&
               menu_bar_owner_message(chained.bar, message, wparam, lparam)) {
        // A message the bar took returns 0 and is not passed to the previous procedure.
        return 0;
    }
    return chained.previous ? chained.previous(owner, message, wparam, lparam)
                            : def_window_proc(owner, message, wparam, lparam);
}

}  // namespace

void subclass_owner(Hwnd owner, Hwnd bar) {
    auto it = chains().find(owner);
    if (it != chains().end()) {
        it->second.bar = bar;
        // When another hook was installed over ours, owner_proc goes back on top and that hook
        // becomes the previous procedure.
        if (get_window_proc(owner) != &owner_proc)
            it->second.previous = set_window_proc(owner, &owner_proc);
        return;
    }
    chains()[owner] = {set_window_proc(owner, &owner_proc), bar};
}

void unsubclass_owner(Hwnd owner) {
    auto it = chains().find(owner);
    if (it == chains().end()) return;
    it->second.bar = kNoWindow;
    if (get_window_proc(owner) != &owner_proc) return;  // chained over: stay, pass everything on
    set_window_proc(owner, it->second.previous);
    chains().erase(it);
}

}  // namespace host::detail
