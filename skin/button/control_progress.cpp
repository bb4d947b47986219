/*
 * Lays out the progress bar along its orientation and turns pointer positions into values; the
 * thumb travels the axis length less TrackSize.
 */
#include "skin/button/control_progress.h"

#include <algorithm>

namespace skinner {

ControlProgress::ControlProgress(Container& container, std::u16string name, int mode)
    : ControlTrack(container, std::move(name), mode) {
    read_progress_properties();
}

void ControlProgress::read_properties() {
    ControlTrack::read_properties();
    read_progress_properties();
}

void ControlProgress::read_progress_properties() {
    if (mode() == mode_not_skinned) return;
    orientation_ = integer_property(u"Orientation", left_to_right);
    progress_ = picture_property(u"Progress", Picture());
    track_size_ = scaled_integer_property(u"TrackSize", 0);
}

double ControlProgress::value_at(host::Point p) const {
    const host::Rect r = rect();
    const double t = track_size_;
    const std::int32_t half = track_size_ / 2;
    // The thumb's centre runs from half a thumb in at one end to half a thumb in at the other.
    // Width 110 with TrackSize 10 gives divisor 100 and half 5, so x 55 (r.x 0) maps to 0.5; the
    // reversed orientations measure from the far edge.
    const double divisor = (horizontal() ? r.width : r.height) - t;
    if (divisor <= 0) return 0;  // no room for the thumb to move
    double v = 0;
    switch (orientation_) {
        case left_to_right:
            v = (p.x - half - r.x) / divisor;
            break;
        case right_to_left:
            v = (r.x + r.width - half - p.x) / divisor;
            break;
        case top_to_bottom:
            v = (p.y - half - r.y) / divisor;
            break;
        case bottom_to_top:
            v = (r.y + r.height - half - p.y) / divisor;
            break;
        default:
            // An Orientation property outside the four values always reads as 0.
            return 0;
    }
    return std::clamp(v, 0.0, 1.0);
}

void ControlProgress::paint(host::DeviceContext& dc, host::Point dirty_origin,
                            host::Size dirty_size) {
    const host::Rect r = rect();
    const bool across_x = horizontal();
    const std::int32_t length = (across_x ? r.width : r.height) - track_size_;
    if (length < 0) return;  // a thumb longer than the bar: nothing sensible to draw
    const double v = value();
    // Both lengths truncate toward zero: length 100 and value 0.25 give fill 25 and rest 75.
    const auto fill = static_cast<std::int32_t>(length * v);
    const auto rest = static_cast<std::int32_t>(length * (1 - v));
    // Along the axis: a start and a length; across it the full thickness.
    auto part = [&](std::int32_t start, std::int32_t len) {
        return across_x ? host::Rect(r.x + start, r.y, len, r.height)
                        : host::Rect(r.x, r.y + start, r.width, len);
    };
    auto draw = [&](const Picture& picture, const host::Rect& to) {
        if (!to.empty()) picture.draw(dc, to.position(), to.size());
    };
    std::int32_t thumb = 0;
    // Growing from the start, the background lies under everything and the progress covers the
    // first fill pixels, with the thumb right after. Growing from the end, the progress lies under
    // everything and the background covers the first rest pixels, with the thumb at rest.
    if (orientation_ == left_to_right || orientation_ == top_to_bottom) {
        draw(background(), r);
        draw(progress_, part(0, fill));
        thumb = fill;
    } else {
        draw(progress_, r);
        draw(background(), part(0, rest));
        thumb = rest;
    }
    draw(is_enabled() ? track() : track_disabled(), part(thumb, track_size_));
    Control::paint(dc, dirty_origin, dirty_size);
}

}  // namespace skinner
