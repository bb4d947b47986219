/*
 * Keeps the display's up/down state of each virtual key and the kind of the latest input in
 * function-local statics, written by the input routing through the detail setters and read by the
 * public queries; it also maps a key to its character, which translate_message posts as WM_CHAR.
 */
#include "host/display/keyboard.h"

#include <array>

#include "host/display/key_state.h"
#include "host/display/virtual_keys.h"
#include "host/window/message_queue.h"

namespace host {
namespace {

std::array<bool, 256>& keys() {
    static std::array<bool, 256> down{};
    return down;
}

// Codes outside 0-255 are ignored by set_key_state and read as up by key_down.
bool in_range(int vk) {
    return vk >= 0 && vk < 256;
}

InputKind& last_kind() {
    static InputKind kind = InputKind::none;
    return kind;
}

}  // namespace

void detail::set_key_state(int vk, bool down) {
    if (in_range(vk)) keys()[static_cast<size_t>(vk)] = down;
}

void detail::clear_key_state() {
    keys().fill(false);
}

void detail::set_last_input_kind(InputKind kind) {
    last_kind() = kind;
}

InputKind last_input_kind() {
    return last_kind();
}

bool key_down(int vk) {
    return in_range(vk) && keys()[static_cast<size_t>(vk)];
}

char16_t key_character(int vk, bool shift, bool ctrl) {
    switch (vk) {
        case VK_BACK:
            return u'\b';
        case VK_TAB:
            return u'\t';
        case VK_RETURN:
            return u'\r';
        case VK_ESCAPE:
            return u'\x1B';
        case VK_SPACE:
            return u' ';
        default:
            break;
    }
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl+C, for example, gives 'C' - 'A' + 1 = 3.
        if (ctrl) return static_cast<char16_t>(vk - 'A' + 1);  // Ctrl+A is 1
        return static_cast<char16_t>(shift ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9' && !ctrl) {
        static constexpr char16_t kShifted[] = u")!@#$%^&*(";
        // Shift picks the string's character at the digit's index, so Shift+2 gives '@'.
        return shift ? kShifted[vk - '0'] : static_cast<char16_t>(vk);
    }
    return 0;
}

bool translate_message(const Message& msg) {
    if (msg.message != WM_KEYDOWN || is_null(msg.hwnd)) return false;
    const int vk = static_cast<int>(msg.wparam);
    const bool ctrl = (msg.lparam & kKeyCtrlHeld) || key_down(VK_CONTROL);
    const bool shift = (msg.lparam & kKeyShiftHeld) || key_down(VK_SHIFT);
    const char16_t c = key_character(vk, shift, ctrl);
    // Printable characters of a desktop key arrive as typed text instead.
    if (c == 0 || ((msg.lparam & kKeyTextFollows) && c >= u' ')) return false;
    // Only the low 16 bits of lparam, the repeat count, are kept.
    return post_message_next(msg.hwnd, WM_CHAR, c, msg.lparam & 0xFFFF);
}

}  // namespace host
