#pragma once
// Key names of the automation language: Enter, Esc, Tab, Left, Right, Up,
// Down, Backspace, Delete, Home, End, PageUp, PageDown, Space, Insert, Apps,
// F1-F4, a letter or a digit, with ctrl+ / shift+ / alt+ prefixes; ignoring case.
#include <string_view>
#include <vector>

namespace host::detail {

struct KeyChord {
    std::vector<int> modifiers;  // VK_CONTROL, VK_SHIFT, VK_MENU in the order given
    int vk = 0;
};

bool parse_key_chord(std::string_view text, KeyChord& out);

}  // namespace host::detail
