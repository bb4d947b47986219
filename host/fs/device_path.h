#pragma once
// Device paths and where they land on the host.
//
// A device path uses backslashes (forward slashes are accepted too) and starts at
// the device root "\". It maps onto the host folder TUNELATHE_ROOT (default "/"),
// so with the default root "\home\ann\Music" is /home/ann/Music. A small mount
// table redirects device folders: "\Temp" is always the host's temporary folder
// (TUNELATHE_TEMP, $TMPDIR or /tmp), and tests or tools may mount more.
//
// As on the device, names are found without regard to case: a component that
// does not exist with the exact spelling resolves to an existing entry that
// differs only in (ASCII) case. "." is dropped and ".." climbs, never above the
// root, so no device path reaches outside the root or a mount.
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

std::filesystem::path to_host_path(std::u16string_view device_path);

// The device path of a host path ("\" for the root itself); empty when the host
// path lies outside the root and every mount.
std::u16string to_device_path(const std::filesystem::path& host_path);

// Mounts a host folder at a device folder (for example u"\\Storage Card");
// a later mount of the same device folder replaces the earlier one.
void mount(std::u16string_view device_folder, const std::filesystem::path& host_folder);
void unmount(std::u16string_view device_folder);

}  // namespace host
