#include "host/gfx/font_library_start.h"

#include <system_error>

#include "host/gfx/font_library.h"

namespace host {

FontLibraryStart::FontLibraryStart() {
    try {
        thread_ = std::thread([] { FontLibrary::instance(); });
    } catch (const std::system_error&) {
        // No thread to spare: the library starts on its first use instead.
    }
}

FontLibraryStart::~FontLibraryStart() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace host
