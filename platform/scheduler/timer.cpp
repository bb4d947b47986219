#include "platform/scheduler/timer.h"

#include "host/core/tick_count.h"
#include "platform/scheduler/active_scheduler.h"
#include "platform/services/log.h"

namespace platform {

class Timer::Request : public TimedActive {
public:
    explicit Request(Timer* owner) : owner_(owner) {}

    void run() override { owner_->listener_->timer_expired(owner_); }

    // Makes the timer due now: check_timers completes it at once, so the
    // scheduler's cancel finds it in the ready queue.
    void abort_request() override {
        due = host::get_tick_count();
        if (ActiveScheduler* s = ActiveScheduler::instance()) s->check_timers();
    }

private:
    Timer* owner_;
};

Timer::Timer(TimerListener* listener)
    : active_(std::make_unique<Request>(this)), listener_(listener) {}

Timer::~Timer() {
    cancel();
}

void Timer::after(double seconds) {
    ActiveScheduler* s = ActiveScheduler::instance();
    if (!s) report_fatal_error(u"Timer::after()", u"no active scheduler");
    s->after(active_.get(), seconds);
}

void Timer::cancel() {
    active_->cancel();
}

bool Timer::is_active() const {
    return active_->is_active();
}

}  // namespace platform
