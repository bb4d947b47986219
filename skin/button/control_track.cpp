/*
 * Turns pointer drags into reported positions and keeps the accepted value; the subclass's
 * value_at maps points to values.
 */
#include "skin/button/control_track.h"

#include <algorithm>

namespace skinner {

ControlTrack::ControlTrack(Container& container, std::u16string name, int mode)
    : Control(container, std::move(name), mode) {
    read_track_properties();
}

void ControlTrack::read_properties() {
    Control::read_properties();
    read_track_properties();
}

void ControlTrack::read_track_properties() {
    if (mode() == mode_not_skinned) return;
    background_ = picture_property(u"Background", Picture());
    track_ = picture_property(u"Track", Picture());
    track_disabled_ = picture_property(u"TrackDisabled", Picture());
}

void ControlTrack::on_pointer_down(host::Point point, bool double_click) {
    // A double click starts no drag; an ordinary press reports the pointed value at once, and
    // moves keep reporting until the pointer goes up.
    if (double_click) return;
    dragging_ = true;
    user_moved(value_at(point));
}

void ControlTrack::on_pointer_move(host::Point point) {
    if (dragging_) user_moved(value_at(point));
}

void ControlTrack::on_pointer_up(host::Point) {
    dragging_ = false;
}

void ControlTrack::user_moved(double value) {
    on_position_changed(this, value);
}

void ControlTrack::value_changed() {
    on_value_changed(this);
}

void ControlTrack::set_value(double value) {
    value = std::clamp(value, 0.0, 1.0);
    // An equal value after clamping is neither notified nor repainted; 1.5 is stored as 1.0.
    if (value == value_) return;
    value_ = value;
    value_changed();
    invalidate();
}

}  // namespace skinner
