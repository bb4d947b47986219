#pragma once
// Shows a popup menu in the device screen and runs it modally: each open
// level is a top-level window of class "#32768" above the forms, the menu
// holds the pointer capture, and the calling thread's messages keep flowing
// (timers, painting, the scheduler) while keys and the stylus drive the menu
// (menu_tracker.h). A menu opened by a key (the last input was one, see
// keyboard.h) opens with its first entry highlighted, so that Enter chooses
// it; one opened by the stylus opens with none. Returns the chosen command,
// or 0 when the menu was dismissed: Esc, a tap outside, the capture taken
// away, or WM_QUIT (which is posted again for the outer loops).
// User-interface thread only.
#include <cstdint>

#include "host/gfx/geometry.h"
#include "host/popup/menu_layout.h"
#include "host/popup/popup_menu.h"
#include "host/window/message.h"

namespace host {

inline constexpr char16_t kPopupMenuClass[] = u"#32768";

// `point` is on the screen; `owner` (may be none) is the window the menu
// belongs to: it is given the foreground back when the menu closes.
uint32_t track_popup_menu(const PopupMenu& menu, Point point, MenuHAlign h, MenuVAlign v,
                          Hwnd owner);

// A point of a window's client area on the screen (its own and its parents'
// offsets added). An invalid window leaves the point as it is.
Point client_to_screen(Hwnd hwnd, Point point);

// The font popup menus are drawn with on the current screen (kept per scale).
const DeviceFont* popup_menu_font();

}  // namespace host
