/*
 * Picks the menu layout from the device class, fixed once per process, and on a Pocket PC from the
 * shell version, which is read on each call.
 */
#include "skin/form/device_policy.h"

#include "platform/services/shell_services.h"
#include "skin/properties/device_class.h"

namespace skinner {

MenuLayout DevicePolicy::menu_layout() const {
    if (smartphone) return MenuLayout::smartphone;
    return platform::shell_system_version() >= 5 ? MenuLayout::pocket : MenuLayout::pocket_older;
}

const DevicePolicy& device_policy() {
    static const DevicePolicy policy{is_smartphone()};
    return policy;
}

}  // namespace skinner
