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
        kTopToBottom = 0,
        kRightToLeft = 1,
        kBottomToTop = 2,
        kLeftToRight = 3
    };

    ControlProgress(Container& container, std::u16string name, int mode = kSkinned);

    double value_at(host::Point point) const override;
    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    void read_properties() override;

    int orientation() const { return orientation_; }
    std::int32_t track_size() const { return track_size_; }

private:
    void read_progress_properties();
    bool horizontal() const { return orientation_ == kLeftToRight || orientation_ == kRightToLeft; }

    int orientation_ = kLeftToRight;
    Picture progress_;
    std::int32_t track_size_ = 0;
};

}  // namespace skinner
