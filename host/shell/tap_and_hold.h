#pragma once
// Tap-and-hold: a press that stays still for the hold time is a context
// press. UI thread.
#include "host/gfx/geometry.h"
#include "host/window/message.h"

namespace host {

inline constexpr int kHoldTimeMs = 500;

// Called on a left button down at a client point of the window: runs the
// thread's messages until the button goes up, the pointer moves away, or the
// hold time passes; true when held (at once for the right button, the
// desktop's context press). The release and moves that end it stay queued.
bool recognize_hold(Hwnd window, Point client_point);

}  // namespace host
