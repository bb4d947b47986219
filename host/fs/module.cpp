/*
 * Finds the running executable through /proc/self/exe and gives its device path, mounting its
 * folder when no existing mapping covers it.
 */
#include "host/fs/module.h"

#include <unistd.h>

#include <system_error>

#include "host/core/text.h"
#include "host/fs/device_path.h"

namespace host {

std::filesystem::path module_host_path() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::u16string module_file_name() {
    const std::filesystem::path exe = module_host_path();
    if (exe.empty()) return {};
    std::u16string device = to_device_path(exe);
    if (!device.empty()) return device;
    const std::u16string folder = u"\\Program Files\\" + ansi_to_wide(exe.stem().string());
    // Example: /build/out/app outside the root yields u"\\Program Files\\app\\app"; calling again
    // replaces the same mount.
    mount(folder, exe.parent_path());
    return folder + u"\\" + ansi_to_wide(exe.filename().string());
}

}  // namespace host
