#pragma once
// The file a command line names, as a device path: the desktop's "Open with"
// passes a host path (quoted or not), which is mapped into the device (under
// TUNELATHE_ROOT when that is set); a device path (starting with "\") is taken
// as it is. Empty when the line names nothing or a path outside the device.
#include <string>

namespace app {

std::u16string device_path_of_command_line(const std::u16string& command_line);

}  // namespace app
