#include "app/ringtone/assign_ringtone.h"

#include "platform/log.h"
#include "platform/registry.h"

namespace app {

bool assign_ringtone(const std::u16string& path) {
    get_log() << "assign " << path << "\n";
    return registry_write_string(kRingToneKey, u"Sound", path);
}

}  // namespace app
