#pragma once
// The automation language's wheel: "wheel X Y N" turns the wheel N notches at
// a screen point (positive away from the user: up the list, negative down it).
// It rides on the common parser: parse_automation_line() reads every command.
// Internal to host/display.
#include <string>
#include <string_view>

#include "host/display/automation_command.h"

namespace host::detail {

// parse_automation() with "wheel" understood as well.
bool parse_automation_line(std::string_view line, AutomationCommand& out, std::string& error);

}  // namespace host::detail
