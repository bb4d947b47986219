#pragma once
// A button that shows one picture and nothing else: shrunk to fit with its
// proportions kept (never enlarged), aligned in the control. It never takes
// the focus, and taps fall through it to what lies below.
#include "skin/button/control_button.h"

namespace skinner {

class ControlPicture : public ControlButton {
public:
    ControlPicture(Container& container, std::u16string name, int mode = mode_skinned);

    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    bool hit_test(host::Point) const override { return false; }
    void read_properties() override;

    void set_picture(const Picture& picture);
    const Picture& picture() const { return picture_; }
    // Where the picture is drawn now (position and drawn size).
    host::Rect picture_rect() const;

private:
    void read_picture_properties();

    Picture picture_;
    int halign_ = 1;
    int valign_ = 1;
};

}  // namespace skinner
