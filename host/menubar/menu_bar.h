#pragma once
// The shell's menu bar: a window in the strip at the bottom of the device
// screen that belongs to one form (its owner). Three layouts come from the
// bar templates the shell carries (menu_bar_templates.h): the Pocket PC's two
// soft keys, the older Pocket PC's command bar of toolbar buttons, and the
// Smartphone's two soft keys. A tap on a button, or F1/F2 for the first and
// second button, posts WM_COMMAND (wparam: the button's command, lparam: the
// bar) to the owner; a drop-down button first sends the owner
// WM_INITMENUPOPUP (wparam: the host::PopupMenu* to fill, lparam: the button's
// command in the low 16 bits), then tracks the menu and posts the chosen
// command the same way. On a Smartphone bar that overrides the Back key,
// Backspace reaching the owner comes as WM_HOTKEY instead (shell_back.h).
// User-interface thread only; every call on an invalid bar returns false.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/gfx/surface.h"
#include "host/popup/popup_menu.h"
#include "host/window/message.h"

namespace host {

inline constexpr char16_t kMenuBarClass[] = u"menu_worker";
inline constexpr uint32_t WM_HOTKEY = 0x0312;

// Button states and styles, as the toolbar operations take them.
inline constexpr uint8_t TBSTATE_ENABLED = 0x04;
inline constexpr uint8_t TBSTATE_INDETERMINATE = 0x10;
inline constexpr uint8_t BTNS_BUTTON = 0x00;
inline constexpr uint8_t BTNS_SEP = 0x01;
inline constexpr uint8_t BTNS_DROPDOWN = 0x08;
inline constexpr uint8_t BTNS_AUTOSIZE = 0x10;
inline constexpr uint8_t BTNS_WHOLEDROPDOWN = 0x80;  // no drop-down arrow
inline constexpr int I_IMAGENONE = -2;

// The Back key override (the bar message 0x593): the key, and in the value
// the flags for key down (low word) and key up (high word).
inline constexpr uint32_t SHCMBM_OVERRIDEKEY = 0x0593;
inline constexpr int VK_TBACK = 0x1B;
inline constexpr uint32_t SHMBOF_NODEFAULT = 0x1, SHMBOF_NOTIFY = 0x2;
inline constexpr uint32_t MOD_KEYUP = 0x1000;

struct MenuBarButton {
    int image = I_IMAGENONE;  // a number from menu_bar_add_bitmap, or I_IMAGENONE
    int command = 0;
    uint8_t state = TBSTATE_ENABLED;
    uint8_t style = BTNS_BUTTON;
    std::u16string text;  // empty: no text
};

// Creates the bar of template `resource_id` for the owner form, shown in the
// menu strip. kNoWindow for an unknown template or an invalid owner.
Hwnd create_menu_bar(Hwnd owner, int resource_id);
// Destroying the bar window (destroy_window) ends it; so does the owner's end.

bool menu_bar_delete_all(Hwnd bar);
// Inserts before position `index` (past the end: appends). A drop-down button
// gets an empty popup menu of its own.
bool menu_bar_insert(Hwnd bar, int index, const MenuBarButton& button);
// Text and state of the first button with the command.
bool menu_bar_set_text(Hwnd bar, int command, std::u16string_view text);
bool menu_bar_set_state(Hwnd bar, int command, uint8_t state);
// Adds a strip of `count` square images to the bar's image list; the number
// of the first, or -1 when the strip does not hold them.
int menu_bar_add_bitmap(Hwnd bar, const Surface& strip, int count);
int menu_bar_button_count(Hwnd bar);
std::optional<MenuBarButton> menu_bar_button(Hwnd bar, int index);
// The drop-down menu of the first button with the command, or null.
PopupMenu* menu_bar_button_menu(Hwnd bar, int command);
// The owner form's bar, or kNoWindow.
Hwnd menu_bar_of(Hwnd owner);
Hwnd menu_bar_owner(Hwnd bar);
// Presses the n-th button that is not a separator (F1: 0, F2: 1) as a tap
// would. False when there is none or it is not enabled.
bool menu_bar_press(Hwnd bar, int n);
// A button's rectangle on the screen (for taps), empty when there is none.
Rect menu_bar_button_rect(Hwnd bar, int index);

}  // namespace host
