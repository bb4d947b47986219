/*
 * Draws a sound overview from a WaveformSource one pixel column at a time and turns taps and drags
 * into fractions reported through on_position_changed. poll compares the source's generation,
 * length and filled count with what was last drawn: it repaints everything on a change of
 * generation or length or a shrink, and otherwise only the newly filled columns. follow and
 * on_control_timer poll on a timer until the source settles. Setters invalidate only the columns
 * whose pixels change, through x_of and invalidate_between, and paint rebuilds each dirty column
 * from the window, the marks and the source's spans.
 */
#include "skin/waveform/control_waveform.h"

#include <algorithm>
#include <cmath>

#include "skin/form/owning_form.h"

namespace skinner {
namespace {

// Reports whether the field changed, so the setters can skip any repaint when nothing differs.
bool set_value(double& field, double value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

ControlWaveform::ControlWaveform(Container& container, std::u16string name, int mode)
    : Control(container, std::move(name), mode) {
    // A tap seeks and leaves the focus where it was, so Enter still takes the road.
    set_want_focus(false);
    read_wave_properties();
}

void ControlWaveform::read_properties() {
    Control::read_properties();
    read_wave_properties();
}

void ControlWaveform::read_wave_properties() {
    // An unskinned control keeps the built-in colours and zero borders.
    if (mode() == mode_not_skinned) return;
    background_ = color_property(u"Background", background_);
    shade_ = color_property(u"Shade", shade_);
    unplayed_ = color_property(u"Unplayed", unplayed_);
    played_ = color_property(u"Played", played_);
    pending_ = color_property(u"Pending", pending_);
    mark_ = color_property(u"Mark", mark_);
    previous_ = color_property(u"Previous", previous_);
    head_colour_ = color_property(u"Head", head_colour_);
    frame_ = picture_property(u"Frame", Picture());
    border_min_ = point_property(u"BorderMin", {0, 0});
    border_max_ = point_property(u"BorderMax", border_min_);
    // The widths are at least one pixel, so a zero or negative property still draws a line.
    mark_width_ = std::max(1, scaled_integer_property(u"MarkWidth", 1));
    head_width_ = std::max(1, scaled_integer_property(u"HeadWidth", 1));
}

host::Rect ControlWaveform::inner() const {
    const host::Rect r = rect();
    return {r.x + border_min_.x, r.y + border_min_.y, r.width - border_min_.x - border_max_.x,
            r.height - border_min_.y - border_max_.y};
}

void ControlWaveform::set_source(WaveformSource* source) {
    source_ = source;
    drawn_generation_ = 0;
    drawn_filled_ = 0;
    // -1 never equals a real length, so the poll below always takes the full-repaint branch, even
    // for a null source.
    drawn_length_ = -1;
    poll();
}

bool ControlWaveform::poll() {
    if (source_) source_->refresh();
    const std::uint32_t generation = source_ ? source_->generation() : 0;
    const std::int64_t length = source_ ? source_->length() : 0;
    const std::int64_t filled = source_ ? std::min(source_->filled(), length) : 0;
    // Fewer known slices than last drawn means some columns must go back to the pending line, so
    // the whole view is repainted.
    if (generation != drawn_generation_ || length != drawn_length_ || filled < drawn_filled_) {
        drawn_generation_ = generation;
        drawn_length_ = length;
        drawn_filled_ = filled;
        invalidate();
        return true;
    }
    // The length check also keeps the division below away from zero.
    if (filled == drawn_filled_ || length <= 0) return false;
    // Only the newly known part is repainted. Example: length 1000, 200 drawn, 250 now filled:
    // fractions 0.2 to 0.25.
    invalidate_between(double(drawn_filled_) / double(length), double(filled) / double(length));
    drawn_filled_ = filled;
    return true;
}

void ControlWaveform::follow(double first, double then) {
    follow_then_ = then;
    set_timer(first);
}

void ControlWaveform::on_control_timer() {
    poll();
    // Once the source settles or is gone, the timer stops. Until then the faster first interval is
    // swapped once for the slower one as soon as any slices have been drawn, and resetting
    // follow_then_ makes that swap happen only once.
    if (!source_ || source_->settled()) {
        follow_then_ = 0;
        stop_timer();
    } else if (follow_then_ > 0 && drawn_filled_ > 0) {
        set_timer(follow_then_);
        follow_then_ = 0;
    }
}

void ControlWaveform::set_window(double first, double last) {
    // A window that is not strictly increasing becomes a tiny one, so x_of never divides by zero.
    if (!(last > first)) last = first + 1e-9;
    if (first == window_first_ && last == window_last_) return;
    window_first_ = first;
    window_last_ = last;
    invalidate();
}

void ControlWaveform::set_marks(double start, double end, double head) {
    const double old_start = start_, old_end = end_, old_head = head_;
    // Shading needs both start and end to be at least 0, so a mark that appears or disappears can
    // change the shading across the whole view.
    const bool shading_all =
        (start_ < 0) != (start < 0) || (end_ < 0) != (end < 0) || (head_ < 0) != (head < 0);
    bool changed = set_value(start_, start);
    // The call comes before "||" so that every field is assigned, whatever the earlier results
    // were.
    changed = set_value(end_, end) || changed;
    changed = set_value(head_, head) || changed;
    if (!changed) return;
    if (shading_all) {
        invalidate();
        return;
    }
    // A move within the same pixel changes nothing on the screen: a column's
    // colours flip as a mark passes its middle, where the mark's pixel changes too.
    const auto moved = [this](double from, double to) {
        return std::lround(x_of(from)) != std::lround(x_of(to));
    };
    // The range from old to new covers the old line, the new line and every column whose shading
    // the mark passed over.
    if (moved(old_start, start)) invalidate_between(old_start, start);
    if (moved(old_end, end)) invalidate_between(old_end, end);
    if (moved(old_head, head)) invalidate_between(old_head, head);
}

void ControlWaveform::set_previous(double start, double end) {
    const double old_start = previous_start_, old_end = previous_end_;
    if (!set_value(previous_start_, start) && !set_value(previous_end_, end)) return;
    previous_end_ = end;
    // Each remembered mark is a single line: invalidate_between(f, f) repaints its column plus the
    // padding. Negative marks are hidden.
    for (double f : {old_start, old_end, start, end})
        if (f >= 0) invalidate_between(f, f);
}

double ControlWaveform::x_of(double fraction) const {
    const host::Rect in = inner();
    // Example: window [0.25, 0.75], inner x 10 and width 200: fraction 0.5 gives 10 + 0.25 / 0.5 *
    // 200 = 110.
    return in.x + (fraction - window_first_) / (window_last_ - window_first_) * in.width;
}

double ControlWaveform::value_at(host::Point point) const {
    const host::Rect in = inner();
    if (in.width <= 0) return 0;
    const double t = std::clamp(double(point.x - in.x) / in.width, 0.0, 1.0);
    const double f = window_first_ + t * (window_last_ - window_first_);
    // Points outside the view still report the nearest end, and that end never lies outside the
    // sound.
    return std::clamp(f, std::max(0.0, window_first_), std::min(1.0, window_last_));
}

void ControlWaveform::invalidate_between(double a, double b) {
    if (a > b) std::swap(a, b);
    // The padding covers the wider line, which is centred on a rounded x, plus one pixel for
    // rounding.
    const std::int32_t pad = std::max(mark_width_, head_width_) + 1;
    invalidate_columns(static_cast<std::int32_t>(std::floor(x_of(a))) - pad,
                       static_cast<std::int32_t>(std::ceil(x_of(b))) + pad);
}

void ControlWaveform::invalidate_columns(std::int32_t from, std::int32_t to) {
    if (!is_visible()) return;
    const host::Rect in = inner();
    // Only columns inside the frame's insets are invalidated.
    const std::int32_t left = std::max(from, in.x), right = std::min(to, in.right());
    if (right <= left || in.height <= 0) return;
    form().invalidate({left, in.y}, {right - left, in.height});
}

void ControlWaveform::on_pointer_down(host::Point point, bool double_click) {
    // Double taps are ignored, and a disabled control never starts a drag.
    if (double_click || !is_enabled()) return;
    dragging_ = true;
    on_position_changed(this, value_at(point));
}

void ControlWaveform::on_pointer_move(host::Point point) {
    if (dragging_) on_position_changed(this, value_at(point));
}

void ControlWaveform::on_pointer_up(host::Point) {
    dragging_ = false;
}

void ControlWaveform::paint(host::DeviceContext& dc, host::Point dirty_origin,
                            host::Size dirty_size) {
    const host::Rect r = rect();
    if (frame_.has_bitmap()) frame_.draw(dc, r.position(), r.size());
    const host::Rect in = inner();
    const host::Rect dirty = host::Rect(dirty_origin, dirty_size).intersect(in);
    if (in.empty() || dirty.empty()) {
        Control::paint(dc, dirty_origin, dirty_size);
        return;
    }
    const std::int64_t length = source_ ? source_->length() : 0;
    const std::int64_t filled = source_ ? std::min(source_->filled(), length) : 0;
    const double span = window_last_ - window_first_;
    const std::int32_t mid = in.y + in.height / 2;
    const bool fragment = start_ >= 0 && end_ >= 0;
    for (std::int32_t x = dirty.x; x < dirty.right(); ++x) {
        const std::int32_t c = x - in.x;
        // These are the fractions at the column's edges. Example: window [0, 1], width 200, column
        // 50 gives 0.25 to 0.255.
        const double f0 = window_first_ + span * c / in.width;
        const double f1 = window_first_ + span * (c + 1) / in.width;
        const double centre = (f0 + f1) / 2;
        const bool shaded = fragment && centre >= start_ && centre < end_;
        dc.fill_rect({x, in.y, 1, in.height}, to_pixel(shaded ? shade_ : background_));
        // Columns outside the sound, or any column when nothing can be drawn, keep only their
        // background.
        if (length <= 0 || f1 <= 0 || f0 >= 1) continue;
        std::int64_t s0 = static_cast<std::int64_t>(std::floor(std::max(f0, 0.0) * length));
        std::int64_t s1 = static_cast<std::int64_t>(std::floor(std::min(f1, 1.0) * length));
        s0 = std::clamp<std::int64_t>(s0, 0, length - 1);
        // s1 is at least s0 + 1, so a column asks for at least one slice even when zoomed past one
        // slice per pixel. Example: length 1000, f0 0.25 and f1 0.255 give slices [250, 255).
        s1 = std::clamp<std::int64_t>(s1, s0 + 1, length);
        WaveSpan w;
        // A slice not known yet draws the pending line at the middle row.
        if (s0 >= filled || !source_->span(s0, s1, w)) {
            dc.fill_rect({x, mid, 1, 1}, to_pixel(pending_));
            continue;
        }
        // 127 at the top edge, -128 at the bottom; a silent column keeps one line.
        const std::int32_t top = in.y + (127 - w.max) * (in.height - 1) / 255;
        const std::int32_t bottom = in.y + (127 - w.min) * (in.height - 1) / 255;
        const bool played = head_ >= 0 && centre < head_;
        dc.fill_rect({x, top, 1, std::max(1, bottom - top + 1)},
                     to_pixel(played ? played_ : unplayed_));
    }
    // The lines span the full height, so they are clipped to the dirty area, and the saved state
    // is restored afterwards.
    const host::DeviceContext::State saved = dc.save();
    dc.intersect_clip(dirty);
    const auto line = [&](double f, std::int32_t width, const Color& colour) {
        if (f < 0) return;
        const std::int32_t x = static_cast<std::int32_t>(std::lround(x_of(f))) - width / 2;
        if (x + width <= in.x || x >= in.right()) return;
        dc.fill_rect({x, in.y, width, in.height}, to_pixel(colour));
    };
    // The head is drawn last, so it stays on top of the marks.
    line(previous_start_, mark_width_, previous_);
    line(previous_end_, mark_width_, previous_);
    line(start_, mark_width_, mark_);
    line(end_, mark_width_, mark_);
    line(head_, head_width_, head_colour_);
    dc.restore(saved);
    Control::paint(dc, dirty_origin, dirty_size);
}

}  // namespace skinner
