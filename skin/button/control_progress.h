#pragma once
// The painted slider and progress bar: the "Progress" picture fills the part
// up to the value along the orientation, the "Background" picture the rest,
// and the thumb ("Track", "TrackDisabled") of TrackSize pixels sits at the
// value. A thumb as long as the control or longer leaves no room to move: such
// a bar draws nothing and every point means 0.
#include "skin/button/control_track.h"

namespace skinner {

class ControlProgress : public ControlTrack {
public:
    // The direction in which the value grows.
    enum Orientation : int {
        top_to_bottom = 0,
        right_to_left = 1,
        bottom_to_top = 2,
        left_to_right = 3
    };

    ControlProgress(Container& container, std::u16string name, int mode = mode_skinned);

    double value_at(host::Point point) const override;
    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    void read_properties() override;

    int orientation() const { return orientation_; }
    std::int32_t track_size() const { return track_size_; }

private:
    void read_progress_properties();
    bool horizontal() const {
        return orientation_ == left_to_right || orientation_ == right_to_left;
    }

    int orientation_ = left_to_right;
    Picture progress_;
    std::int32_t track_size_ = 0;
};

}  // namespace skinner
