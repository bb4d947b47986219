#include "app/position/repeat_button.h"

#include <algorithm>

RepeatButton::RepeatButton(skinner::Container& container, std::u16string name, int mode)
    : ControlButton(container, std::move(name), mode), timer_(this) {}

RepeatButton::~RepeatButton() {
    timer_.cancel();
}

void RepeatButton::set_timing(double first_delay, double minimum, double factor) {
    first_delay_ = first_delay;
    minimum_ = minimum;
    factor_ = factor;
}

void RepeatButton::state_changed(bool pressed, bool by_pointer) {
    if (pressed && is_enabled()) {
        interval_ = first_delay_;
        timer_.after(interval_);
    } else if (!pressed) {
        timer_.cancel();
        if (fired_) {
            fired_ = false;
            click();
        }
    }
    ControlButton::state_changed(pressed, by_pointer);
}

void RepeatButton::on_pointer_cancel() {
    // The stylus was taken away: no click of any kind.
    timer_.cancel();
    fired_ = false;
    ControlButton::on_pointer_cancel();
}

void RepeatButton::timer_expired(CTimer*) {
    if (!is_enabled()) return;
    fired_ = true;
    click();
    const double low = std::min(first_delay_, minimum_), high = std::max(first_delay_, minimum_);
    interval_ = std::clamp(factor_ * interval_, low, high);
    timer_.after(interval_);
}
