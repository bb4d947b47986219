/*
 * Draws the position bar from skin pictures and turns pointer presses and drags into values
 * between 0 and 1. read_bar_properties loads the pictures and borders from the skin, and set
 * stores the two clamped fractions that paint draws. While a press lasts, each move reports
 * value_at through user_moved.
 */
#include "app/position/position_bar.h"

#include <algorithm>

namespace app {

namespace {

// The integer part of v + 0.5, toward zero.
std::int32_t rounded(double v) {
    // Rounds toward zero for negatives too: -0.7 gives 0, and 2.5 gives 3.
    return static_cast<std::int32_t>(v + 0.5);
}

void draw(const skinner::Picture& picture, host::DeviceContext& dc, host::Point at,
          std::int32_t width, std::int32_t height) {
    // Nonpositive sizes are skipped, which a track with SECOND before FIRST can produce.
    if (width > 0 && height > 0) picture.draw(dc, at, {width, height});
}

}  // namespace

PositionBar::PositionBar(skinner::Container& container, std::u16string name, int mode)
    : Control(container, std::move(name), mode) {
    read_bar_properties();
}

void PositionBar::read_properties() {
    Control::read_properties();
    read_bar_properties();
}

void PositionBar::read_bar_properties() {
    if (mode() == mode_not_skinned) return;
    middle_ = picture_property(u"Middle", skinner::Picture());
    left_ = picture_property(u"Left", skinner::Picture());
    // Right falls back to Left's picture, and BorderMax falls back to BorderMin.
    right_ = picture_property(u"Right", left_);
    border_min_ = point_property(u"BorderMin", {0, 0});
    border_max_ = point_property(u"BorderMax", border_min_);
    track_width_ = scaled_integer_property(u"TrackWidth", 0);
}

void PositionBar::set(double first, double second) {
    first = std::clamp(first, 0.0, 1.0);
    second = std::clamp(second, 0.0, 1.0);
    // Compared after clamping, so setting 1.5 after 1.0 repaints nothing.
    if (first == first_ && second == second_) return;
    first_ = first;
    second_ = second;
    invalidate();
}

void PositionBar::user_moved(double value) {
    on_position_changed(this, value);
}

void PositionBar::value_changed() {
    on_value_changed(this);
}

double PositionBar::value_at(host::Point point) const {
    const std::int32_t inner = size().width - border_min_.x - border_max_.x;
    if (inner <= 0) return 0;
    const std::int32_t e = point.x - (position().x + border_min_.x);
    if (e < 0) return 0;
    if (e >= inner) return 1;
    // Width 100 with borders of 5 and 5 gives an inner width of 90; a point 50 right of the bar's
    // left edge gives e of 45 and a value of 0.5.
    return static_cast<double>(e) / inner;
}

void PositionBar::on_pointer_down(host::Point point, bool double_click) {
    if (double_click) return;
    dragging_ = true;
    user_moved(value_at(point));
}

void PositionBar::on_pointer_move(host::Point point) {
    if (dragging_) user_moved(value_at(point));
}

void PositionBar::on_pointer_up(host::Point) {
    dragging_ = false;
}

void PositionBar::paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) {
    const host::Rect r = rect();
    // Right fills the whole rectangle as background; Left then covers the inner area up to FIRST.
    draw(right_, dc, r.position(), r.width, r.height);
    const double inner = r.width - border_min_.x - border_max_.x;
    const std::int32_t height = r.height - border_min_.y - border_max_.y;
    const host::Point origin{r.x + border_min_.x, r.y + border_min_.y};
    draw(left_, dc, origin, rounded(inner * first_), height);
    const double half = track_width_ / 2.0;
    const std::int32_t z = rounded(inner * first_ - half);
    const std::int32_t u = rounded(inner * second_ - half);
    // The track runs from FIRST to SECOND, widened by half of TrackWidth at each end: inner 200,
    // FIRST 0.25, SECOND 0.5 and TrackWidth 10 give z 45 and width 60, so the track spans 45 to
    // 105.
    draw(middle_, dc, {origin.x + z, origin.y}, track_width_ + u - z, height);
    Control::paint(dc, dirty_origin, dirty_size);
}

}  // namespace app
