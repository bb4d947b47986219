#pragma once
// The device path under which the skin engine reaches a file of this machine.
#include <filesystem>
#include <string>

namespace skinc {

// The file's device path; a file outside the emulated device's root is
// reached through a mount of its folder (one mount per folder).
std::u16string device_path_of(const std::filesystem::path& file);

}  // namespace skinc
