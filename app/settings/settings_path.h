#pragma once
// Where the settings file lives: "Settings.ini" beside the registry file in the
// user's configuration folder (TUNELATHE_CONFIG_HOME), not in the program's
// folder, which an installed program cannot write.
#include <string>

namespace app {

// The device path of the settings file. When the configuration folder lies
// outside the device root it is mounted as "\Application Data\Tunelathe" so
// the file streams reach it. The folder is created when missing.
std::u16string settings_path();

}  // namespace app
