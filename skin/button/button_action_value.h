#pragma once
// The "Action" values of a skin button: which part of a window it plays.
#include <cstdint>
#include <string_view>

namespace skinner {

enum ButtonActionValue : std::int32_t {
    NOTHING = 0,
    CAPTION = 1,
    BORDER_LEFT = 2,
    BORDER_RIGHT = 3,
    BORDER_BOTTOM = 4,
    BORDER_TOP = 5,
    CORNER_BOTTOM_LEFT = 6,
    CORNER_BOTTOM_RIGHT = 7,
    CORNER_TOP_LEFT = 8,
    CORNER_TOP_RIGHT = 9,
    BUTTON_CLOSE = 10,
    BUTTON_MINIMIZE = 11,
    BUTTON_MAXIMIZE = 12,
    BUTTON_SYSMENU = 13,
    BUTTON_OK = 14,
    BUTTON_CANCEL = 15,
    BUTTON_YES = 16,
    BUTTON_NO_MENU = 17,
    BUTTON_SIMPLE_OK = 18,
};

// The value of an "Action" name (matched exactly), or `current` for a name
// that is none of them.
std::int32_t button_action_value(std::u16string_view name, std::int32_t current);

}  // namespace skinner
