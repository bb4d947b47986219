#pragma once
// What a key of the on-screen keyboard sends: the very messages the desktop
// keyboard sends, to the same window (the focus window, else the active
// form), so every edit box and form takes them unchanged. UI thread.
#include "host/window/message.h"

namespace host::sip {

// The window keys go to now, or kNoWindow.
Hwnd sip_key_target();

// A key going down (or repeating while held): WM_KEYDOWN with `vk`, and when
// the key types a character, WM_CHAR with it right after. vk 0 sends the
// character alone, as typed text without a key of its own arrives.
void send_key_down(int vk, char16_t c, bool repeat);
// The key coming up: WM_KEYUP (nothing for vk 0).
void send_key_up(int vk);

}  // namespace host::sip
