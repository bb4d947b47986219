/*
 * Turns the base button's auto-repeat on at construction with the default timing.
 */
#include "app/position/repeat_button.h"

namespace app {

RepeatButton::RepeatButton(skinner::Container& container, std::u16string name, int mode)
    : ControlButton(container, std::move(name), mode) {
    set_repeat(0.5, 0.05, 0.5);
}

}  // namespace app
