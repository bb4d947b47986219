#include "skin/properties/device_class.h"

#include "platform/services/log.h"
#include "platform/services/shell_services.h"

namespace skinner {

// The device class is the shell's answer (one reading of TUNELATHE_DEVICE),
// taken once: forms, skins and controls then agree for the whole run.
bool is_smartphone() {
    static const bool smartphone = [] {
        const bool phone = platform::shell_is_smartphone();
        platform::get_log() << "static_capability_is_smartphone="
                            << (phone ? "Smartphone" : "PocketPC") << "\n";
        return phone;
    }();
    return smartphone;
}

bool good_for_device(std::u16string_view letters, bool smartphone) {
    return letters.empty() || letters.find(smartphone ? u'S' : u'P') != std::u16string_view::npos;
}

bool good_for_device(std::u16string_view letters) {
    return good_for_device(letters, is_smartphone());
}

}  // namespace skinner
