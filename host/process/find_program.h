#pragma once
// Finds a desktop program by name, as a shell would without running one: a
// name holding a slash is taken as it is; any other is looked up in the
// folders of $PATH (or /usr/local/bin:/usr/bin:/bin without one), read on
// every call so that tests may put stand-ins first.
#include <string>
#include <string_view>

namespace host {

// The path of the first executable of that name, or empty when there is none.
std::string find_program(std::string_view name);

}  // namespace host
