#pragma once
// A button that keeps clicking while it is held, so a bound moves in 0.1 s
// steps quickly: the button base's auto-repeat, on from the start (the first
// repeat half a second after the press, then intervals halving down to
// 0.05 s, unless set_timing says otherwise).
#include "skin/button/control_button.h"

namespace app {

class RepeatButton : public skinner::ControlButton {
public:
    RepeatButton(skinner::Container& container, std::u16string name, int mode = mode_skinned);

    void set_timing(double first_delay, double minimum, double factor) {
        set_repeat(first_delay, minimum, factor);
    }
    bool fired() const { return repeat_fired(); }
};

}  // namespace app
