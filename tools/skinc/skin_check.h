#pragma once
// skinc --check: loads a skin with the program's own loader and reports
// whether it is valid, its version tag, devices, design resolutions, forms
// with their controls, and the picture that failed to load, if any.
#include <ostream>
#include <string>

#include "host/gfx/geometry.h"

namespace skinc {

// `host_path` is a file of this machine. Returns 0 when the skin is valid, 1
// when it is not.
int check_skin(const std::string& host_path, host::Size screen, std::ostream& out);

}  // namespace skinc
