#pragma once
// The shell's own faces (the top bar, message boxes), at the screen's scale.
// UI thread; the fonts live for the rest of the process.
#include "host/gfx/device_font.h"
#include "host/gfx/geometry.h"

namespace host::detail {

// The sans face at a character height in pixels; null when no face exists.
const DeviceFont* shell_font(int pixels, bool bold);
// The shell's drawing scale: 1 on a 240-pixel-wide screen, 2 on 480 (192 dpi).
int shell_scale(Size screen);

}  // namespace host::detail
