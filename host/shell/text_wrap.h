#pragma once
// Breaks a text into lines that fit a width: at spaces where it can, inside a
// word too long for a line, and at every line feed.
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/device_font.h"

namespace host::detail {

std::vector<std::u16string> wrap_text(const DeviceFont& font, std::u16string_view text, int width);

}  // namespace host::detail
