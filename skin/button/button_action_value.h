#pragma once
// The "Action" values of a skin button: which part of a window it plays.
#include <cstdint>
#include <string_view>

namespace skinner {

enum ButtonActionValue : std::int32_t {
    nothing = 0,
    caption = 1,
    border_left = 2,
    border_right = 3,
    border_bottom = 4,
    border_top = 5,
    corner_bottom_left = 6,
    corner_bottom_right = 7,
    corner_top_left = 8,
    corner_top_right = 9,
    button_close = 10,
    button_minimize = 11,
    button_maximize = 12,
    button_sysmenu = 13,
    button_ok = 14,
    button_cancel = 15,
    button_yes = 16,
    button_no_menu = 17,
    button_simple_ok = 18,
};

// The value of an "Action" name (matched exactly), or `current` for a name
// that is none of them.
std::int32_t button_action_value(std::u16string_view name, std::int32_t current);

}  // namespace skinner
