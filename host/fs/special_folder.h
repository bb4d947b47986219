#pragma once
// The shell's special folders by CSIDL number, as device paths.
//
// With the default device root "/" they are the user's own folders:
//   5     documents      XDG_DOCUMENTS_DIR        (~/Documents)
//   0x24  Windows        XDG_MUSIC_DIR            (~/Music; so "%windows%/Rings" is ~/Music/Rings)
//   7     startup        $XDG_CONFIG_HOME/autostart  (~/.config/autostart)
//   2     programs       $XDG_DATA_HOME/applications (~/.local/share/applications)
//   0x0B  start menu     $XDG_DATA_HOME/applications (~/.local/share/applications)
//   0x26  program files  the folder that holds the program's folder
// With TUNELATHE_ROOT set to another folder, that folder is an emulated device and
// the special folders are the device's own: "\My Documents", "\Windows",
// "\Windows\StartUp", "\Windows\Programs", "\Windows\Start Menu", "\Program Files".
// Folders are not created here; a missing one is still named.
#include <cstdint>
#include <string>

namespace host {

enum Csidl : int {
    CSIDL_PROGRAMS = 0x02,
    CSIDL_PERSONAL = 0x05,
    CSIDL_STARTUP = 0x07,
    CSIDL_STARTMENU = 0x0B,
    CSIDL_WINDOWS = 0x24,
    CSIDL_PROGRAM_FILES = 0x26,
};

// The folder's device path; empty for a number the shell does not know.
std::u16string special_folder_path(int csidl);

}  // namespace host
