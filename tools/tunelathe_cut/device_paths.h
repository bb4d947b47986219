#pragma once
// Host paths given on the command line as the emulated device's paths. A
// folder outside the device's root is reached through a device folder mounted
// on it.
#include <filesystem>
#include <string>

namespace cut {

std::u16string device_folder_of(const std::filesystem::path& host_folder,
                                const char16_t* mount_point);
std::u16string device_file_of(const std::filesystem::path& host_file, const char16_t* mount_point);

}  // namespace cut
