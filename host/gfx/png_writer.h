#pragma once
// Saves a surface as a 24-bit PNG, so that tests and people can look at what
// was drawn. The file appears complete or not at all (written beside, then
// renamed).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/gfx/surface.h"

namespace host {

std::vector<std::uint8_t> encode_png(const Surface& surface);
bool save_png(const Surface& surface, const std::filesystem::path& path);

}  // namespace host
