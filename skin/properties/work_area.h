#pragma once
// The work area: the part of the screen that forms may cover, below the top
// bar and above the menu bar of the same height.
#include "host/gfx/geometry.h"

namespace skinner {

// The top bar's height follows the device and the screen width; with the
// global full-screen flag set it is 0. The work area is the screen less twice
// that height.
host::Size compute_work_area(host::Size screen, bool smartphone, bool fullscreen);

// The process-wide full-screen flag: set while the current form wants the
// whole screen. The form engine sets it; the skin loader reads it.
bool global_fullscreen();
void set_global_fullscreen(bool fullscreen);

}  // namespace skinner
