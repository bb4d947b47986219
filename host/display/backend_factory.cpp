// The one place that knows which backends there are.
#include "host/display/backend.h"
#include "host/display/headless/headless_backend.h"
#include "host/display/sdl/sdl_backend.h"

namespace host::detail {

std::unique_ptr<DisplayBackend> make_display_backend(DisplayKind kind) {
    if (kind == DisplayKind::sdl) return std::make_unique<SdlBackend>();
    return std::make_unique<HeadlessBackend>();
}

}  // namespace host::detail
