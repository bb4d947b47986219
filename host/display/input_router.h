#pragma once
// Turns the backend's input into messages: the pointer to the window under it
// (the top-most top-level window, then its deepest visible, enabled child) or
// to the capture, with activation on a click; the wheel to the window under
// the pointer; keys to the focus window or the active form; typed text as
// WM_CHAR; the screen's layers (the shell's chrome, the input panel:
// screen_layer.h) take their own taps first;
// resizing and closing the desktop window, a file dropped onto it. UI thread.
#include <cstdint>

#include "host/display/input_event.h"
#include "host/display/screen_layer.h"
#include "host/window/message.h"

namespace host::detail {

class InputRouter {
public:
    // A new screen has seen no input yet (last_input_kind()).
    InputRouter();
    // Handles one event. True after a key or button transition: the caller
    // then stops delivering, so that the key state seen by each message's
    // handler is the state at that message.
    bool deliver(const InputEvent& event);
    // The pointer's last position on the screen.
    Point pointer() const { return pointer_; }
    // A layer leaves the screen: a press it holds ends (cancelled).
    void layer_removed(ScreenLayer* layer);

private:
    void pointer_down(const InputEvent& e);
    void pointer_up(const InputEvent& e);
    void pointer_move(const InputEvent& e);
    void wheel(const InputEvent& e);
    void key(const InputEvent& e, bool down);
    void text(const InputEvent& e);
    void close();
    void drop_file(const InputEvent& e);
    void focus_lost();
    // The window the pointer talks to, with the point in its client coordinates.
    Hwnd pointer_target(Point screen_point, Point& client) const;
    WParam button_flags() const;

    Point pointer_;
    ScreenLayer* layer_press_ = nullptr;  // the layer that took the press under way
    Hwnd last_down_window_ = kNoWindow;
    Point last_down_point_;
    uint32_t last_down_time_ = 0;
    bool dblclk_armed_ = false;
};

}  // namespace host::detail
