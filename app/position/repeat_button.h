#pragma once
// A button that keeps clicking while it is held, so a bound moves in 0.1 s
// steps quickly: the first repeat comes `first delay` after the press, then
// the interval is multiplied by `factor` and kept between the first delay and
// `minimum`. A release after repeats gives one more click before the
// button's ordinary release. The timer is the scheduler's one-shot CTimer, so
// repeats run from the user-interface thread's message loop.
#include "platform/scheduler/timer.h"
#include "skin/button/control_button.h"

class RepeatButton : public skinner::ControlButton, private TimerListener {
public:
    RepeatButton(skinner::Container& container, std::u16string name, int mode = kSkinned);
    ~RepeatButton() override;

    void set_timing(double first_delay, double minimum, double factor);
    double first_delay() const { return first_delay_; }
    double minimum() const { return minimum_; }
    double factor() const { return factor_; }
    double interval() const { return interval_; }
    bool fired() const { return fired_; }

    void state_changed(bool pressed, bool by_pointer) override;
    void on_pointer_cancel() override;

private:
    void timer_expired(CTimer* timer) override;

    CTimer timer_;
    bool fired_ = false;
    double first_delay_ = 0.5;
    double minimum_ = 0.05;
    double factor_ = 0.5;
    double interval_ = 0.5;
};
