#pragma once
// Window message hooks: several objects may watch or handle the messages of one
// window. The first hook installed on a window replaces its procedure with a
// shared dispatcher; the last one removed puts the procedure back. User-interface
// thread only.
#include "host/window/message.h"

namespace platform {

class WindowHook {
public:
    WindowHook() = default;
    // Removes the hook from its window.
    virtual ~WindowHook();
    WindowHook(const WindowHook&) = delete;
    WindowHook& operator=(const WindowHook&) = delete;

    // Sees a message of the hooked window. A hook that handles it clears
    // not_handled and returns the result; a hook that only watches leaves it set.
    virtual host::LResult window_proc(uint32_t message, host::WParam wparam, host::LParam lparam,
                                      bool& not_handled) = 0;

    host::Hwnd window() const { return window_; }

private:
    friend void install_hook(WindowHook* hook, host::Hwnd window);
    friend void remove_hook(WindowHook* hook);
    host::Hwnd window_ = host::kNoWindow;
};

// Appends the hook to the window's list (the hook is then called first).
void install_hook(WindowHook* hook, host::Hwnd window);
void remove_hook(WindowHook* hook);

}  // namespace platform
