/*
 * Parses a key chord such as "ctrl+shift+a" into modifier virtual keys and one final key: the text
 * is lowered, each segment before a '+' must name a modifier, and the last segment is looked up as
 * a letter, a digit or a table name.
 */
#include "host/display/key_names.h"

#include <string>

#include "host/display/screen_size.h"
#include "host/display/virtual_keys.h"

namespace host::detail {
namespace {

struct Name {
    const char* name;
    int vk;
};

constexpr Name kNames[] = {
    {"enter", VK_RETURN},  {"return", VK_RETURN},  {"esc", VK_ESCAPE},    {"escape", VK_ESCAPE},
    {"tab", VK_TAB},       {"left", VK_LEFT},      {"right", VK_RIGHT},   {"up", VK_UP},
    {"down", VK_DOWN},     {"backspace", VK_BACK}, {"back", VK_BACK},     {"delete", VK_DELETE},
    {"del", VK_DELETE},    {"home", VK_HOME},      {"end", VK_END},       {"pageup", VK_PRIOR},
    {"pagedown", VK_NEXT}, {"space", VK_SPACE},    {"insert", VK_INSERT}, {"apps", VK_APPS},
    {"f1", VK_F1},         {"f2", VK_F2},          {"f3", VK_F3},         {"f4", VK_F4},
    {"shift", VK_SHIFT},   {"ctrl", VK_CONTROL},   {"alt", VK_MENU},
};

int key_of(const std::string& name) {
    // Letters map to their uppercase virtual-key code, so "q" gives 'Q'; digits are their own
    // codes.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return name[0] - 'a' + 'A';
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
    for (const Name& n : kNames)
        if (name == n.name) return n.vk;
    return 0;
}

}  // namespace

bool parse_key_chord(std::string_view text, KeyChord& out) {
    out = KeyChord{};
    std::string rest = lower_ascii(std::string(text));
    for (;;) {
        const size_t plus = rest.find('+');
        // A trailing '+' ends the loop with it still in the key name, so "ctrl+" looks up "ctrl+",
        // finds nothing and fails.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string modifier = rest.substr(0, plus);
        if (modifier == "ctrl")
            out.modifiers.push_back(VK_CONTROL);
        else if (modifier == "shift")
            out.modifiers.push_back(VK_SHIFT);
        else if (modifier == "alt")
            out.modifiers.push_back(VK_MENU);
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    out.vk = key_of(rest);
    return out.vk != 0;
}

}  // namespace host::detail
