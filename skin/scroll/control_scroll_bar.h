#pragma once
// A scroll bar made of skin kinds: an arrow at each end ("KindMin",
// "KindMax", "MinButtonSize", "MaxButtonSize" long), the page areas
// ("KindSpace") and the thumb ("KindTrack"), vertical when "Vertical" is not
// 0. Range, page and position are the program's ("Min", "Max" and "Page" in a
// skin are reported as unsupported). After every change max >= min,
// 0 <= page <= max - min and min <= position <= max - page; a change of
// position raises on_scroll (sender: the bar).
#include <memory>

#include "skin/form/control_panel.h"
#include "skin/scroll/scroll_button.h"

namespace skinner {

class ControlScrollBar : public ControlPanel {
public:
    ControlScrollBar(Container& container, std::u16string name, int mode = mode_skinned);
    ~ControlScrollBar() override;

    void set_range(int min, int max);
    void set_page(int page);
    void set_position(int position);
    void set_line_step(int step) { line_step_ = step; }
    int min() const { return min_; }
    int max() const { return max_; }
    int page() const { return page_; }
    int scroll_position() const { return position_; }
    bool vertical() const { return vertical_; }

    void set_rect(host::Point position, host::Size size) override;

    // The scroll buttons' input: one step of the button's kind, and a drag of
    // the thumb to a pointer point (down_offset: where in the thumb it went down).
    void step(ScrollButton::Role role);
    void drag(host::Point pointer, host::Point down_offset);
    ScrollButton& button(ScrollButton::Role role) const;

private:
    void apply(int position, bool force_layout);
    void layout_buttons();
    int free_length() const;

    bool vertical_ = false;
    int min_button_ = 0;
    int max_button_ = 0;
    int min_ = 0, max_ = 0, page_ = 1, line_step_ = 1, position_ = 0;
    std::unique_ptr<ScrollButton> buttons_[5];
};

}  // namespace skinner
