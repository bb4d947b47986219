/*
 * Creates the configuration folder if needed and maps it to a device path, mounting it under a
 * fixed name when it has none. It then appends "Settings.ini" after a backslash.
 */
#include "app/settings/settings_path.h"

#include <system_error>

#include "host/core/environment.h"
#include "host/fs/device_path.h"

namespace app {

std::u16string settings_path() {
    const std::filesystem::path folder = host::config_home();
    std::error_code ec;
    // The error code only keeps a failed creation from throwing; the failure itself is ignored
    // here.
    std::filesystem::create_directories(folder, ec);
    std::u16string device = host::to_device_path(folder);
    if (device.empty()) {
        device = u"\\Application Data\\Tunelathe";
        host::mount(device, folder);
    }
    if (device.back() != u'\\') device += u'\\';
    return device + u"Settings.ini";
}

}  // namespace app
