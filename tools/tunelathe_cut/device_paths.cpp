/*
 * Turns host paths into the emulated device's paths. Each path is first made absolute and
 * normalized. A folder the device cannot name is mounted at the given mount point, and that mount
 * point is returned in its place.
 */
#include "tools/tunelathe_cut/device_paths.h"

#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "platform/services/file_system.h"

namespace fs = std::filesystem;

namespace cut {

std::u16string device_folder_of(const fs::path& host_folder, const char16_t* mount_point) {
    const fs::path absolute = fs::absolute(host_folder).lexically_normal();
    std::u16string device = host::to_device_path(absolute);
    // An empty device path means the folder lies outside the device's root. The mount point itself
    // then becomes the folder's device path.
    if (device.empty()) {
        host::mount(mount_point, absolute);
        device = mount_point;
    }
    return device;
}

std::u16string device_file_of(const fs::path& host_file, const char16_t* mount_point) {
    const fs::path absolute = fs::absolute(host_file).lexically_normal();
    // Only the parent folder is resolved or mounted, and the file name is joined onto that device
    // folder.
    return platform::join(device_folder_of(absolute.parent_path(), mount_point),
                          host::utf8_to_utf16(absolute.filename().string()));
}

}  // namespace cut
