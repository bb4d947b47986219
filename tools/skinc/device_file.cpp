/*
 * Gives the skin engine a device path for any file on this machine. Files outside the emulated
 * device's root are reached by mounting their folder once under a generated name.
 */
#include "tools/skinc/device_file.h"

#include <map>

#include "host/core/text.h"
#include "host/fs/device_path.h"

namespace skinc {

std::u16string device_path_of(const std::filesystem::path& file) {
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    std::u16string device = host::to_device_path(absolute);
    if (!device.empty()) return device;
    // Static, so every folder keeps its mount for the whole run; the first folder becomes
    // "\skinc-1", the next "\skinc-2".
    static std::map<std::filesystem::path, std::u16string> mounts;
    auto [it, added] = mounts.try_emplace(absolute.parent_path());
    if (added) {
        it->second = u"\\skinc-" + host::utf8_to_utf16(std::to_string(mounts.size()));
        host::mount(it->second, absolute.parent_path());
    }
    return it->second + u"\\" + host::utf8_to_utf16(absolute.filename().string());
}

}  // namespace skinc
