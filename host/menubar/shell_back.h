#pragma once
// The Back key's two shell services. UI thread.
#include <cstdint>

#include "host/window/message.h"

namespace host {

// Hands a Back-key WM_HOTKEY to the window with the keyboard focus as the
// Backspace it stands for (key down with its character, or key up). False
// when no window has the focus or the message is not the Back key.
bool send_back_to_focus_window(uint32_t message, WParam wparam, LParam lparam);
// The Back key's default action: the shell returns to the previous
// application. The emulated device runs no other application, so the request
// is counted (for those who ask) and the program stays where it is.
void shell_go_back();
int shell_go_back_count();

}  // namespace host
