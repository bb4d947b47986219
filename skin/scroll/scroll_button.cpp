/*
 * Passes pointer input from one part of a scroll bar to its bar. A press records where it landed
 * in the button and steps the bar once, each auto-repeat steps again while the pointer holds it,
 * and a move while the thumb is held drags the position.
 */
#include "skin/scroll/scroll_button.h"

#include "skin/scroll/control_scroll_bar.h"

namespace skinner {

ScrollButton::ScrollButton(Container& container, ControlScrollBar& bar, Role role,
                           std::u16string kind)
    : ControlButton(container, kind, kind.empty() ? mode_not_skinned : mode_kind),
      bar_(bar),
      role_(role) {
    set_want_focus(false);
    set_repeat(0.6, 0.1, 0);
}

void ScrollButton::on_pointer_down(host::Point point, bool double_click) {
    // The offset lets a drag keep the thumb under the same point of the stylus.
    down_offset_ = {point.x - position().x, point.y - position().y};
    bar_.step(role_);
    ControlButton::on_pointer_down(point, double_click);
}

void ScrollButton::on_pointer_move(host::Point point) {
    ControlButton::on_pointer_move(point);
    if (pressed_by(press_by_pointer) && role_ == Role::thumb) bar_.drag(point, down_offset_);
}

void ScrollButton::repeated() {
    if (pressed_by(press_by_pointer)) bar_.step(role_);
}

}  // namespace skinner
