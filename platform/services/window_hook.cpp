/*
 * Routes a window's messages through a per-window list of hooks. The first install_hook on a
 * window records its current procedure and swaps in dispatcher. dispatcher offers each message to
 * the hooks, newest first, then falls back to the saved or default procedure. remove_hook drops a
 * hook and, once the list is empty, restores the saved procedure and forgets the window.
 */
#include "platform/services/window_hook.h"

#include <algorithm>
#include <map>
#include <vector>

#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace platform {

namespace {

struct HookedWindow {
    host::WindowProc saved;
    std::vector<WindowHook*> hooks;  // in installation order
};

std::map<host::Hwnd, HookedWindow>& table() {
    static std::map<host::Hwnd, HookedWindow> hooked;
    return hooked;
}

bool still_hooked(host::Hwnd hwnd, WindowHook* hook) {
    auto it = table().find(hwnd);
    return it != table().end() && std::find(it->second.hooks.begin(), it->second.hooks.end(),
                                            hook) != it->second.hooks.end();
}

host::LResult dispatcher(host::Hwnd hwnd, uint32_t message, host::WParam wparam,
                         host::LParam lparam) {
    auto it = table().find(hwnd);
    if (it == table().end()) return 0;
    const host::WindowProc saved = it->second.saved;
    const std::vector<WindowHook*> hooks = it->second.hooks;  // hooks may go while called
    bool handled = false;
    host::LResult result = 0;
    // Newest hook first. Every remaining hook sees the message even after one has handled it; when
    // several handle it, the last to run (the earliest installed) supplies the result.
    for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook) {
        if (!still_hooked(hwnd, *hook)) continue;
        bool not_handled = true;
        const host::LResult r = (*hook)->window_proc(message, wparam, lparam, not_handled);
        if (!not_handled) handled = true, result = r;
    }
    // On destroy every hook is removed after seeing the message, so the saved procedure is already
    // back in place when it is called below.
    if (message == host::WM_DESTROY) {
        while (table().count(hwnd) && !table()[hwnd].hooks.empty())
            remove_hook(table()[hwnd].hooks.back());
    }
    if (handled) return result;
    return saved ? saved(hwnd, message, wparam, lparam)
                 : host::def_window_proc(hwnd, message, wparam, lparam);
}

}  // namespace

WindowHook::~WindowHook() {
    remove_hook(this);
}

void install_hook(WindowHook* hook, host::Hwnd window) {
    if (!hook) return;
    // Reinstalling moves the hook: it leaves any window it was on, then goes to the end of the new
    // window's list.
    remove_hook(hook);
    hook->window_ = window;
    auto it = table().find(window);
    if (it == table().end()) {
        it = table().emplace(window, HookedWindow{host::get_window_proc(window), {}}).first;
        host::set_window_proc(window, &dispatcher);
    }
    it->second.hooks.push_back(hook);
}

void remove_hook(WindowHook* hook) {
    if (!hook || host::is_null(hook->window_)) return;
    const host::Hwnd window = hook->window_;
    hook->window_ = host::kNoWindow;
    auto it = table().find(window);
    if (it == table().end()) return;
    std::erase(it->second.hooks, hook);
    if (it->second.hooks.empty()) {
        if (it->second.saved) host::set_window_proc(window, it->second.saved);
        table().erase(it);
    }
}

}  // namespace platform
