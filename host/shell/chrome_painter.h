#pragma once
// Drawing the shell's chrome into the composed screen, and the taps it takes
// itself (the top bar and its OK button). Internal to host/. UI thread.
#include "host/gfx/device_context.h"
#include "host/window/message.h"

namespace host::detail {

// The strip the menu bar occupies, drawn below the windows (the menu bar
// of a form is a window in it).
void paint_menu_strip(DeviceContext& dc, Size screen);
// Called for each top-level window just before it is composed: darkens what
// lies beneath a modal window (one that asked for it, or an enabled form
// over a disabled one: a dialog or message box over its owner).
void paint_behind_window(DeviceContext& dc, Hwnd window, const Rect& area);
// The top bar, drawn over the windows: the active form's title and OK button.
void paint_top_bar(DeviceContext& dc, Size screen);

// A press at a screen point: true when the top bar takes it (the button
// shows pressed while the press lasts).
bool chrome_press(Point p);
// The release of a press the top bar took: on the OK button it posts
// WM_COMMAND IDOK to the form.
void chrome_release(Point p);
// The press ends without a click (the desktop window lost the focus).
void chrome_cancel();

}  // namespace host::detail
