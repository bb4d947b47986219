#include "platform/scheduler/timer.h"

#include "platform/scheduler/active_scheduler.h"
#include "host/core/tick_count.h"
#include "platform/services/log.h"

class CTimer::Active : public CTimedActive {
public:
    explicit Active(CTimer* owner) : owner_(owner) {}

    void run() override { owner_->listener_->timer_expired(owner_); }

    // Makes the timer due now: check_timers completes it at once, so the
    // scheduler's cancel finds it in the ready queue.
    void abort_request() override {
        due = host::get_tick_count();
        if (CActiveScheduler* s = CActiveScheduler::instance()) s->check_timers();
    }

private:
    CTimer* owner_;
};

CTimer::CTimer(TimerListener* listener)
    : active_(std::make_unique<Active>(this)), listener_(listener) {}

CTimer::~CTimer() {
    cancel();
}

void CTimer::after(double seconds) {
    CActiveScheduler* s = CActiveScheduler::instance();
    if (!s) report_fatal_error(u"CTimer::after()", u"no active scheduler");
    s->after(active_.get(), seconds);
}

void CTimer::cancel() {
    active_->cancel();
}

bool CTimer::is_active() const {
    return active_->is_active();
}
