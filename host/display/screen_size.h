#pragma once
// Reading the screen's size and the device names of the environment.
#include <string>
#include <string_view>

#include "host/gfx/geometry.h"

namespace host::detail {

// Sides from 1 up to the surface limit.
bool valid_screen_size(Size size);
// "WxH" (such as "480x640"); an empty text keeps `out` (the default).
bool parse_screen_size(std::string_view text, Size& out);
std::string lower_ascii(std::string text);

}  // namespace host::detail
