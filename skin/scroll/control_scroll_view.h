#pragma once
// A panel that shows a content control inside margins ("BorderMin",
// "BorderMax") with a vertical bar ("KindScroll", "ScrollWidth" wide) and a
// horizontal bar ("KindHScroll", "ScrollHeight" high) beside it when the
// content does not fit, each inside "ScrollBorderMin"/"ScrollBorderMax". The
// owner (the grid) lays the content out, sets the bars' ranges, then places
// the bars. The wheel gesture scrolls the vertical bar three lines a notch.
#include <memory>

#include "skin/form/control_panel.h"
#include "skin/scroll/control_scroll_bar.h"

namespace skinner {

class ControlScrollView : public ControlPanel {
public:
    ControlScrollView(Container& container, std::u16string name, int mode = mode_skinned);
    ~ControlScrollView() override;

protected:
    // For a subclass whose node gives "BorderMin"/"BorderMax" another meaning
    // (the grid's cell margins): the content margins then stay 0.
    struct NoContentMargins {};
    ControlScrollView(Container& container, std::u16string name, int mode, NoContentMargins);

public:
    // Places `content` in the area the margins and the needed bars leave.
    void layout_content(Control& content, host::Size content_size);
    void place_bars();
    void on_gesture(host::Point point, int value) override;

    ControlScrollBar& vertical_bar() { return *vertical_; }
    ControlScrollBar& horizontal_bar() { return *horizontal_; }
    host::Rect content_rect() const { return content_; }

private:
    void read_view_properties(bool content_margins);

    std::unique_ptr<ControlScrollBar> vertical_;
    std::unique_ptr<ControlScrollBar> horizontal_;
    int scroll_width_ = 0;
    int scroll_height_ = 0;
    host::Point border_min_, border_max_;
    host::Point scroll_border_min_, scroll_border_max_;
    host::Rect content_;
};

}  // namespace skinner
