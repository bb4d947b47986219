#pragma once
// The work area the skin lays its forms out in: the shell's (host::work_area_of)
// for the screen, the device and whether the modal form has the whole screen.
// The shell keeps each form's full-screen state; the skin only says which
// form is modal.
#include "host/gfx/geometry.h"
#include "host/window/message.h"

namespace skinner {

// The window of the form in do_modal (none between forms). The form engine
// sets it; the skin loader and the forms' placement read the state through it.
void set_modal_window(host::Hwnd window);

// True while the modal form has the whole screen, as the shell keeps it.
bool global_fullscreen();

// The work area on a screen of the given size for the modal form.
host::Rect skin_work_area(host::Size screen);

}  // namespace skinner
