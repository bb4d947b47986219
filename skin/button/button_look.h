#pragma once
// One look of a button state: the picture under it, the font and colour of
// its text. The six states, in the order the skin and the code know them.
#include <array>

#include "skin/picture/color.h"
#include "skin/picture/font.h"
#include "skin/picture/picture.h"

namespace skinner {

struct ButtonLook {
    Picture picture;
    Font font;
    Color color{0, 0, 0, 255};
};

enum ButtonState : int {
    state_normal = 0,
    state_normal_focus = 1,
    state_pressed = 2,
    state_highlighted = 3,
    state_highlighted_focus = 4,
    state_disabled = 5,
};

using ButtonLooks = std::array<ButtonLook, 6>;

inline constexpr std::array<std::u16string_view, 6> kButtonStateNames = {
    u"Normal", u"NormalFocus", u"Pressed", u"Highlighted", u"HighlightedFocus", u"Disabled"};

class Control;

// Reads the six looks named prefix + state name ("Normal" ..., or
// "CheckedNormal" ...): each defaults to the Normal look, HighlightedFocus to
// the NormalFocus look, and the Normal look's font and colour to the
// properties "Font" and "TextColor" (no font, opaque black without them).
ButtonLooks read_button_looks(const Control& control, std::u16string_view prefix);

}  // namespace skinner
