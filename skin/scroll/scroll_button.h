#pragma once
// One part of a scroll bar, a button made from a skin kind: the arrow towards
// min or max, the page area before or after the thumb, or the thumb. Pressing
// an arrow or a page area steps the bar at once, again after 0.6 s and then
// every 0.1 s while it is held; the thumb drags the position. Its click
// neither acts nor notifies.
#include "skin/button/control_button.h"

namespace skinner {

class ControlScrollBar;

class ScrollButton final : public ControlButton {
public:
    enum class Role { min, max, space_before, space_after, thumb };

    // An empty kind gives a button that reads nothing from the skin.
    ScrollButton(Container& container, ControlScrollBar& bar, Role role, std::u16string kind);

    void on_pointer_down(host::Point point, bool double_click) override;
    void on_pointer_up(host::Point point) override;
    void on_pointer_move(host::Point point) override;
    void on_control_timer() override;
    void clicked(host::Point) override {}
    void state_changed(bool, bool) override {}

    Role role() const { return role_; }
    // Seconds between repeats; 0 turns repeating off.
    double repeat_interval() const { return repeat_interval_; }
    void set_repeat_interval(double seconds) { repeat_interval_ = seconds; }

private:
    ControlScrollBar& bar_;
    Role role_;
    double repeat_interval_ = 0.1;
    int repeat_count_ = 0;
    host::Point down_offset_;  // where in the button the pointer went down
};

}  // namespace skinner
