#pragma once
// How the form engine behaves on the device the program runs as: a Pocket PC
// (stylus and input panel, a key posted together with its character, forms
// activated and placed again as they come to the front, a menu bar of
// buttons) or a Smartphone (soft keys, keys delivered at once, forms that
// stay active, focus changes logged because other programs take the focus).
// The device class is chosen once per process; the system version, which
// only picks the Pocket PC's menu layout, is read as each form is made.
#include "skin/form/menu_manager.h"

namespace skinner {

struct DevicePolicy {
    bool smartphone;

    MenuLayout menu_layout() const;
};

// The policy of this process's device; the same object on every call.
const DevicePolicy& device_policy();

}  // namespace skinner
