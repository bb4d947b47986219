// The device list KDE Connect's tool prints is another program's output: any
// bytes must give at most a few devices whose ids are safe to pass back to it
// as an argument and whose names are safe to show.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/phone/kde_connect.h"

namespace {

bool id_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto devices = platform::parse_kde_connect_devices(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (devices.size() > 32) std::abort();
    for (const platform::PhoneTarget& d : devices) {
        if (d.id.size() < 8 || d.id.size() > 128 || d.name.empty() || d.name.size() > 210)
            std::abort();
        for (char c : d.id)
            if (!id_char(c)) std::abort();
        for (char c : d.name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
    return 0;
}
