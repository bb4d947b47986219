#pragma once
// Prints a SkinSource as a skin source that read_source() reads back to the
// same skin.
#include <string>

#include "tools/skinc/skin_source.h"

namespace skinc {

std::string print_source(const SkinSource& skin);

}  // namespace skinc
