#include "skin/properties/device_class.h"

#include "host/core/environment.h"
#include "host/core/text.h"
#include "platform/services/log.h"

namespace skinner {

namespace {

// The emulated device's platform type: TUNELATHE_DEVICE names it ("PocketPC"
// when unset, "Smartphone" for the soft-key device), at most 200 characters
// like the system's answer.
std::u16string platform_type() {
    std::u16string type = host::ansi_to_wide(host::environment("TUNELATHE_DEVICE"));
    if (type.empty()) type = u"PocketPC";
    return type.substr(0, 200);
}

}  // namespace

bool is_smartphone() {
    static const bool smartphone = [] {
        const std::u16string type = platform_type();
        get_log() << "static_capability_is_smartphone=" << type << "\n";
        return host::to_lower(type) == u"smartphone";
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
