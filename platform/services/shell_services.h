#pragma once
// The handheld shell's services that forms, menus and edit boxes ask for,
// gathered behind one interface over host/shell. Each failure is absorbed by
// the caller (false or kNoWindow means "not available"). UI thread.
#include <cstdint>

#include "host/gfx/geometry.h"
#include "host/window/message.h"

namespace platform {

// Input panel up? and the visible desktop (the work area less the panel).
struct SipInfo {
    bool up = false;
    host::Rect visible_desktop;
};
bool shell_sip_info(SipInfo& out);
// Raises or lowers the input panel on behalf of a form (edit boxes).
bool shell_sip_preference(host::Hwnd form, bool raise);

inline constexpr uint32_t SHFS_HIDETASKBAR = 2, SHFS_SHOWTASKBAR = 1, SHFS_HIDESIPBUTTON = 8,
                          SHFS_SHOWSIPBUTTON = 4;
// Hides or shows the top bar for the form.
bool shell_full_screen(host::Hwnd form, uint32_t flags);

// Tap-and-hold: called on a left button down at a client point of the window;
// waits (running the queue) until the button goes up, the pointer moves away,
// or the hold time passes. True when held (also at once for the right button).
bool shell_recognize_hold(host::Hwnd window, host::Point client_point);

inline constexpr int SHDB_SHOW = 1, SHDB_HIDE = 2;
// The title bar's OK button: a tap posts WM_COMMAND IDOK to the form.
bool shell_done_button(host::Hwnd form, int state);

int shell_system_version();  // 5 on a Pocket PC and Smartphone, 4 for the older Pocket PC
bool shell_is_smartphone();  // TUNELATHE_DEVICE == Smartphone (ignoring case)

// The menu bar (a later issue builds it): declared now so the menu manager can
// be written against it.
struct MenuBarInfo {
    host::Hwnd parent = host::kNoWindow;
    int resource_id = 0;
};
host::Hwnd shell_create_menu_bar(const MenuBarInfo& info);  // kNoWindow until the bar exists

}  // namespace platform
