#pragma once
// Writes a skin in the binary format: the header, then every text that
// records name with 16 bits (property names, string values, control and class
// names) inside the first 64 KB, then the name list, then the nodes and their
// record arrays. Trees are balanced binary search trees; record arrays are
// sorted. The same source always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/skinc/skin_source.h"

namespace skinc {

// On failure returns false and sets `error` to a message that names the
// form, control or kind and the property concerned.
bool write_skin(const SkinSource& source, std::vector<std::uint8_t>& image, std::string& error);

}  // namespace skinc
