/*
 * Logs the path, then stores it as the ring tone's registry value and returns whether that write
 * succeeded.
 */
#include "app/ringtone/assign_ringtone.h"

#include "platform/services/log.h"
#include "platform/services/registry.h"

namespace app {

bool assign_ringtone(const std::u16string& path) {
    platform::get_log() << "assign " << path << "\n";
    return platform::registry_write_string(kRingToneKey, u"Sound", path);
}

}  // namespace app
