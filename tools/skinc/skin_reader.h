#pragma once
// Reads a binary skin back into a SkinSource, for printing it as source.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/skinc/skin_source.h"

namespace skinc {

// False with a reason when the image has no valid header or name list. Parts
// of a damaged image that cannot be read are left out.
bool read_skin(const std::vector<std::uint8_t>& image, SkinSource& skin, std::string& error);

}  // namespace skinc
