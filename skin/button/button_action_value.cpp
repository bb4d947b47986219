/*
 * Maps an "Action" name to its ButtonActionValue by its position in a name table.
 */
#include "skin/button/button_action_value.h"

#include <array>

namespace skinner {
namespace {

constexpr std::array<std::u16string_view, 19> kNames = {
    u"NOTHING",         u"CAPTION",          u"BORDER_LEFT",        u"BORDER_RIGHT",
    u"BORDER_BOTTOM",   u"BORDER_TOP",       u"CORNER_BOTTOM_LEFT", u"CORNER_BOTTOM_RIGHT",
    u"CORNER_TOP_LEFT", u"CORNER_TOP_RIGHT", u"BUTTON_CLOSE",       u"BUTTON_MINIMIZE",
    u"BUTTON_MAXIMIZE", u"BUTTON_SYSMENU",   u"BUTTON_OK",          u"BUTTON_CANCEL",
    u"BUTTON_YES",      u"BUTTON_NO_MENU",   u"BUTTON_SIMPLE_OK"};

}  // namespace

std::int32_t button_action_value(std::u16string_view name, std::int32_t current) {
    // A name's index is its enum value, so the table must stay in enum order; matching is exact
    // and case-sensitive.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<std::int32_t>(i);
    return current;
}

}  // namespace skinner
