#pragma once
// The ringtone folder as the user reads it in the name form. On the desktop,
// where the device root is the real file system (TUNELATHE_ROOT unset or "/"),
// a Linux user writes folders with slashes and "~" for the home folder
// ("~/Music/Rings"), not as the handheld's "\home\ann\Music\Rings". When
// TUNELATHE_ROOT makes a device of its own, its device paths are what the user
// sees elsewhere, so the folder stays one.
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// The device folder for the user, as the environment says now.
std::u16string folder_for_user(std::u16string_view device_folder);

// A host folder as a Linux user writes it: "~" for the home folder and "~/..."
// inside it (never for a home of "/"), else the absolute path as it is.
std::u16string folder_as_written(const std::filesystem::path& host_folder,
                                 const std::filesystem::path& home);

}  // namespace app
