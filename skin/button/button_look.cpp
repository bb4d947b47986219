#include "skin/button/button_look.h"

#include "skin/form/control.h"

namespace skinner {

ButtonLooks read_button_looks(const Control& control, std::u16string_view prefix) {
    ButtonLooks looks;
    auto read = [&](int state, const ButtonLook& fallback) {
        const std::u16string name =
            std::u16string(prefix) + std::u16string(kButtonStateNames[state]);
        ButtonLook& look = looks[static_cast<std::size_t>(state)];
        look.picture = control.picture_property(name, fallback.picture);
        look.font = control.font_property(name, fallback.font);
        look.color = control.color_property(name, fallback.color);
    };
    // A skin source can give a name only one value, so the Normal look's font
    // and colour may also come as "Font" and "TextColor".
    ButtonLook base;
    base.font = control.font_property(u"Font", Font());
    base.color = control.color_property(u"TextColor", base.color);
    read(state_normal, base);
    for (int s : {state_normal_focus, state_pressed, state_highlighted, state_disabled})
        read(s, looks[state_normal]);
    read(state_highlighted_focus, looks[state_normal_focus]);
    return looks;
}

}  // namespace skinner
