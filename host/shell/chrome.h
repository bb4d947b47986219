#pragma once
// The shell's chrome drawn around the forms in the device screen: the top bar
// (the active form's title and, on request, the OK button) and the strip at
// the bottom that the menu bar occupies. Forms live in the work area between.
#include "host/gfx/geometry.h"
#include "host/window/message.h"

namespace host {

// The top bar's height: Smartphone by screen width 176->20; 240,320,400->27;
// 352->40; 480,640,800->54; other->0; Pocket PC 26 below a width of 480, else
// 52; 0 while full screen. The menu strip at the bottom has the same height.
int top_bar_height(Size screen, bool smartphone, bool fullscreen);

// The device kind and state the chrome is drawn for.
bool device_is_smartphone();  // TUNELATHE_DEVICE == "Smartphone", ignoring case
int device_system_version();  // 4 for TUNELATHE_DEVICE "PocketPC2003", else 5

// Full screen hides the top bar and the menu strip (per form: the state of the
// active form counts).
void set_full_screen(Hwnd form, bool fullscreen);
bool is_full_screen(Hwnd form);
// The top bar's OK button for a form: shown while requested; a tap on it posts
// WM_COMMAND IDOK (wparam 1) to that form.
void set_done_button(Hwnd form, bool shown);
bool done_button_shown(Hwnd form);

// A modal window darkens the screen beneath it (everything drawn below it,
// the menu strip too; the top bar stays clear): black at 45 %. A window is
// modal when it asks with set_dim_behind, or when it is an enabled form right
// above a disabled one (a dialog over the owner it disabled); message boxes
// ask on their own.
void set_dim_behind(Hwnd window, bool dim);
bool dims_behind(Hwnd window);

// The work area on a screen of the given size, for the device kind and the
// full-screen state: below the top bar, above the menu strip of the same
// height; the whole screen while full screen. The one rule for the work area:
// the shell's rectangles below and the skin's form layout both ask it.
Rect work_area_of(Size screen, bool smartphone, bool fullscreen);

// The chrome's rectangles for the current screen and active form, in screen
// pixels: the top bar, the menu strip, and the work area between them.
Rect top_bar_rect();
Rect menu_strip_rect();
Rect work_area_rect();

// The input panel (the drawn keyboard comes with the edit boxes): its state
// and the visible desktop it leaves (the work area above it). A change is
// announced to every top-level window with WM_SETTINGCHANGE, wparam 0xE0.
void set_input_panel(bool up);
bool input_panel_up();
Rect visible_desktop_rect();

namespace detail {
// The form whose title and OK button the top bar shows: the active top-level
// window of the calling thread, or none.
Hwnd chrome_form();
// The work area on a screen of the given size (for the active form).
Rect work_area_rect(Size screen);
}  // namespace detail

}  // namespace host
