#pragma once
// One part of a scroll bar, a button made from a skin kind: the arrow towards
// min or max, the page area before or after the thumb, or the thumb. Pressing
// an arrow or a page area steps the bar at once, then the button base's
// auto-repeat steps it again after 0.6 s and every 0.1 s while the stylus
// holds it; the thumb drags the position. Its click neither acts nor notifies.
#include "skin/button/control_button.h"

namespace skinner {

class ControlScrollBar;

class ScrollButton final : public ControlButton {
public:
    enum class Role { min, max, space_before, space_after, thumb };

    // An empty kind gives a button that reads nothing from the skin.
    ScrollButton(Container& container, ControlScrollBar& bar, Role role, std::u16string kind);

    void on_pointer_down(host::Point point, bool double_click) override;
    void on_pointer_move(host::Point point) override;
    void clicked(host::Point) override {}
    void state_changed(bool, bool) override {}

    Role role() const { return role_; }

protected:
    void repeated() override;

private:
    ControlScrollBar& bar_;
    Role role_;
    host::Point down_offset_;  // where in the button the pointer went down
};

}  // namespace skinner
