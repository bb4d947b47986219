/*
 * Caches one shell font per size and weight for the process's lifetime, and derives the shell's
 * integer drawing scale from the screen's shorter side.
 */
#include "host/shell/shell_font.h"

#include <map>
#include <memory>
#include <utility>

namespace host::detail {

const DeviceFont* shell_font(int pixels, bool bold) {
    static std::map<std::pair<int, bool>, std::unique_ptr<DeviceFont>> fonts;
    auto& slot = fonts[{pixels, bold}];
    // A failed creation leaves the slot null, so creation is tried again on the next call.
    if (!slot) {
        FontRequest request;
        request.height = -pixels;
        request.weight = bold ? 700 : 400;
        request.face = u"Tahoma";
        slot = DeviceFont::create(request);
    }
    return slot.get();
}

int shell_scale(Size screen) {
    // 320 x 240 gives 1 and 480 x 640 gives 2; screens under 240 still get 1.
    return std::max(1, std::min(screen.width, screen.height) / 240);
}

}  // namespace host::detail
