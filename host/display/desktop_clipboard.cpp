/*
 * Reaches the desktop clipboard only through the current screen's backend, and only when that
 * backend says it has one. Text crosses to the backend as UTF-8 and is converted from and to the
 * UTF-16 the program uses.
 */
#include "host/display/desktop_clipboard.h"

#include "host/core/text.h"
#include "host/display/screen.h"

namespace host {
namespace {

detail::DisplayBackend* desktop() {
    detail::Screen* screen = detail::current_screen();
    return screen && screen->backend().has_clipboard() ? &screen->backend() : nullptr;
}

}  // namespace

bool desktop_clipboard_available() {
    return desktop() != nullptr;
}

bool desktop_clipboard_set_text(std::u16string_view text) {
    detail::DisplayBackend* backend = desktop();
    return backend && backend->set_clipboard_text(utf16_to_utf8(std::u16string(text)));
}

std::optional<std::u16string> desktop_clipboard_text() {
    detail::DisplayBackend* backend = desktop();
    if (!backend) return std::nullopt;
    const std::optional<std::string> text = backend->clipboard_text();
    // The backend's nullopt is reported the same as having no clipboard.
    if (!text) return std::nullopt;
    return utf8_to_utf16(*text);
}

}  // namespace host
