/*
 * Lays out a scroll bar as five ScrollButton parts in the panel's inner container: two end
 * buttons, two page spaces and the thumb. Every range, page or position change goes through apply,
 * which normalizes the values, fires on_scroll when the position moves, and places the parts
 * again. step and drag turn presses and thumb drags into positions through apply.
 */
#include "skin/scroll/control_scroll_bar.h"

#include <algorithm>

namespace skinner {
namespace {

using Role = ScrollButton::Role;

// Along the bar: the length and start of a rectangle, and back.
int along(bool vertical, host::Size s) {
    return vertical ? s.height : s.width;
}
int along(bool vertical, host::Point p) {
    return vertical ? p.y : p.x;
}

}  // namespace

ControlScrollBar::ControlScrollBar(Container& container, std::u16string name, int mode)
    : ControlPanel(container, std::move(name), mode) {
    vertical_ = integer_property(u"Vertical", 0) != 0;
    min_button_ = scaled_integer_property(u"MinButtonSize", 0);
    max_button_ = scaled_integer_property(u"MaxButtonSize", 0);
    reject_integer_property(u"Min");
    reject_integer_property(u"Max");
    reject_integer_property(u"Page");
    const std::u16string kind_min = text_property(u"KindMin", u"");
    const std::u16string kind_max = text_property(u"KindMax", u"");
    const std::u16string kind_space = text_property(u"KindSpace", u"");
    const std::u16string kind_track = text_property(u"KindTrack", u"");
    Container& c = inner();
    // button() indexes this array by the role's integer value, so each part must sit in its role's
    // slot.
    buttons_[0] = std::make_unique<ScrollButton>(c, *this, Role::min, kind_min);
    buttons_[1] = std::make_unique<ScrollButton>(c, *this, Role::max, kind_max);
    buttons_[2] = std::make_unique<ScrollButton>(c, *this, Role::space_before, kind_space);
    buttons_[3] = std::make_unique<ScrollButton>(c, *this, Role::space_after, kind_space);
    buttons_[4] = std::make_unique<ScrollButton>(c, *this, Role::thumb, kind_track);
    layout_buttons();
}

ControlScrollBar::~ControlScrollBar() = default;

ScrollButton& ControlScrollBar::button(Role role) const {
    return *buttons_[static_cast<int>(role)];
}

void ControlScrollBar::set_range(int min, int max) {
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    apply(position_, true);
    invalidate();
}

void ControlScrollBar::set_page(int page) {
    if (page == page_) return;
    page_ = page;
    apply(position_, true);
}

void ControlScrollBar::set_position(int position) {
    apply(position, false);
}

void ControlScrollBar::apply(int p, bool force_layout) {
    // Normalizes in order: max rises to min, page is clamped to [0, max - min], position to [min,
    // max - page]. E.g. min 0, max 100, page 30, p 90 gives 70.
    max_ = std::max(max_, min_);
    page_ = std::clamp(page_, 0, max_ - min_);
    p = std::min(std::max(p, min_), max_ - page_);
    if (p != position_) {
        position_ = p;
        on_scroll(this, position_);
        layout_buttons();
        invalidate();
    } else if (force_layout) {
        layout_buttons();
        invalidate();
    }
}

void ControlScrollBar::set_rect(host::Point position, host::Size size) {
    ControlPanel::set_rect(position, size);
    layout_buttons();
}

int ControlScrollBar::free_length() const {
    // The thumb's normal picture border size along the bar is its minimum length; the rest, never
    // negative, is travel.
    const int thumb =
        along(vertical_, button(Role::thumb).looks()[state_normal].picture.border_size());
    return std::max(0, along(vertical_, size()) - max_button_ - thumb - min_button_);
}

void ControlScrollBar::layout_buttons() {
    // The thumb is the last slot the constructor fills, so all five parts exist past this check.
    if (!buttons_[4]) return;
    // An empty range gives f 0 and g 1, so the thumb spans all the travel.
    const double range = max_ - min_;
    const double f = range == 0 ? 0 : (position_ - min_) / range;
    const double g = range == 0 ? 1 : page_ / range;
    const int free = free_length();
    const int start = along(vertical_, position());
    const int length = along(vertical_, size());
    const int across = vertical_ ? size().width : size().height;
    // Length 100, end buttons 10 and a thumb border of 20 give free 60. With range 0..100,
    // position 25 and page 25, v = start + 25 and d = 30. The thumb then runs 25..60 and the
    // after-space 60..90.
    const int v = start + min_button_ + static_cast<int>(free * f);
    const int d = std::max(0, static_cast<int>(free * (1 - f - g)));
    // Places a part from `from` to `to` along the bar.
    auto place = [&](Role role, int from, int to) {
        const int len = std::max(0, to - from);
        const host::Point p =
            vertical_ ? host::Point{position().x, from} : host::Point{from, position().y};
        const host::Size s = vertical_ ? host::Size{across, len} : host::Size{len, across};
        button(role).set_rect(p, s);
    };
    place(Role::min, start, start + min_button_);
    place(Role::max, start + length - max_button_, start + length);
    place(Role::space_before, start + min_button_, v);
    place(Role::thumb, v, start + length - max_button_ - d);
    place(Role::space_after, start + length - max_button_ - d, start + length - max_button_);
}

void ControlScrollBar::step(Role role) {
    switch (role) {
        case Role::min:
            apply(position_ - line_step_, false);
            break;
        case Role::max:
            apply(position_ + line_step_, false);
            break;
        case Role::space_before:
            apply(position_ - page_, false);
            break;
        case Role::space_after:
            apply(position_ + page_, false);
            break;
        case Role::thumb:
            break;
    }
}

void ControlScrollBar::drag(host::Point pointer, host::Point down_offset) {
    const int free = free_length();
    const int start = along(vertical_, position());
    // The pointer less down_offset is measured from the min button's end as a fraction of free,
    // clamped to 0..1 and mapped onto min..max.
    double r = free == 0
                   ? 0
                   : static_cast<double>(along(vertical_, pointer) - along(vertical_, down_offset) -
                                         start - min_button_) /
                         free;
    r = std::clamp(r, 0.0, 1.0);
    apply(min_ + static_cast<int>((max_ - min_) * r), false);
}

}  // namespace skinner
