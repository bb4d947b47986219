#pragma once
// The input panel the shell raises for an edit box: the input panel's state
// and work area (host/shell/chrome.h) together with the on-screen keyboard
// drawn in it. UI thread.
#include "host/gfx/geometry.h"
#include "host/sip/sip_layout.h"

namespace host {

// Raises or lowers the panel: the keyboard shows in the bottom of the device
// screen above the menu strip, the visible desktop shrinks by it, and every
// form is told (WM_SETTINGCHANGE 0xE0) to lay itself out again.
// A raise that follows a key of the desktop keyboard (last_input_kind()) is
// not done: whoever moved the focus with a key has a keyboard, and the panel
// would only cover half the window. After a tap, or before any input, it is.
void show_input_panel(bool up);

// The keyboard on the screen (screen pixels); empty while it is down.
Rect input_panel_rect();
// Where a key of the page shown now lies on the screen: the key with the
// action (and, for a character key, typing `c` shifted or not). Empty when
// the panel is down or the page has no such key.
Rect input_panel_key_rect(sip::SipAction action, char16_t c = 0);

}  // namespace host
