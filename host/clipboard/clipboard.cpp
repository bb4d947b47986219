/*
 * Sends clipboard text to the desktop clipboard when one is available, or else to a process-local
 * string guarded by a mutex. A live ClipboardHold makes both calls fail before either clipboard is
 * touched.
 */
#include "host/clipboard/clipboard.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "host/display/desktop_clipboard.h"

namespace host {

namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}
// The process's own clipboard, guarded by lock().
std::u16string own_text;
bool own_has_text = false;
// The number of live ClipboardHold objects. Any count above zero makes set and get return false at
// once.
std::atomic<int> holds{0};

// Cuts at the first zero, so u"ab\0c" gives u"ab"; text without a zero is kept whole.
std::u16string up_to_terminator(std::u16string_view text) {
    return std::u16string(text.substr(0, text.find(u'\0')));
}

}  // namespace

bool clipboard_set_text(std::u16string_view text) {
    if (holds.load() > 0) return false;
    if (desktop_clipboard_available()) return desktop_clipboard_set_text(up_to_terminator(text));
    std::lock_guard<std::mutex> guard(lock());
    own_text = up_to_terminator(text);
    own_has_text = true;
    return true;
}

bool clipboard_get_text(std::u16string& text) {
    if (holds.load() > 0) return false;
    if (desktop_clipboard_available()) {
        std::optional<std::u16string> desktop = desktop_clipboard_text();
        if (!desktop || desktop->empty()) return false;
        text = up_to_terminator(*desktop);
        return true;
    }
    std::lock_guard<std::mutex> guard(lock());
    if (!own_has_text) return false;
    text = own_text;
    return true;
}

ClipboardHold::ClipboardHold() {
    ++holds;
}

ClipboardHold::~ClipboardHold() {
    --holds;
}

}  // namespace host
