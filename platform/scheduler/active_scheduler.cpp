/*
 * Implements active objects and their scheduler. set_active marks an object pending and counts it;
 * notify, from any thread, queues it under lock_ and posts WM_PROCESS_ACTIVES to the hidden
 * window, whose procedure drains the queue on that window's thread, clearing each flag before
 * calling run. Timers are TimedActive entries in timers_ that check_timers notifies once their
 * tick is reached. The first scheduler built is published through the_scheduler, and the free
 * functions and Active methods all reach it there.
 */
#include "platform/scheduler/active_scheduler.h"

#include <algorithm>
#include <mutex>

#include "host/core/text.h"
#include "host/core/tick_count.h"
#include "host/threads/interlocked.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/services/log.h"

namespace platform {

namespace {

// Ids start at 1 and are shared by every Active object in the process.
std::atomic<int32_t> next_id{1};
// Set by the first scheduler constructed and cleared only by that same scheduler's destructor.
std::atomic<ActiveScheduler*> the_scheduler{nullptr};

std::u16string id_text(int32_t id) {
    return host::ansi_to_wide(std::to_string(id));
}

// Every free-standing entry point goes through here, so using an Active while no scheduler exists
// ends in a fatal error.
ActiveScheduler& scheduler_for(const char16_t* location) {
    ActiveScheduler* s = ActiveScheduler::instance();
    if (!s) report_fatal_error(location, u"no active scheduler");
    return *s;
}

}  // namespace

// ---- Active

Active::Active() : id_(next_id.fetch_add(1)) {}

Active::~Active() {
    if (active_)
        report_fatal_error(u"Active::~Active()",
                           u"Active object " + id_text(id_) + u" is already active");
}

void Active::set_active() {
    scheduler_for(u"Active::set_active()").set_active(this);
}

void Active::cancel() {
    // An idle object never touches the scheduler, so cancelling it needs no scheduler.
    if (active_) scheduler_for(u"Active::cancel()").cancel(this);
}

void notify(Active* object) {
    scheduler_for(u"notify()").notify(object);
}

// ---- ActiveScheduler

ActiveScheduler::ActiveScheduler(const std::u16string& instance_name)
    : lock_(std::make_unique<host::CriticalSection>()), class_name_(u"CActive" + instance_name) {
    // A failed registration is remembered, so the destructor unregisters only a class this
    // scheduler registered.
    registered_class_ =
        host::register_class({class_name_, host::CS_HREDRAW | host::CS_VREDRAW | host::CS_DBLCLKS,
                              &ActiveScheduler::window_proc});
    host::WindowCreate create;
    create.class_name = class_name_;
    create.title = class_name_;
    create.style = host::WS_POPUP;
    create.rect = host::Rect(host::CW_USEDEFAULT, 0, host::CW_USEDEFAULT, 0);
    // The scheduler pointer travels as the create parameter and is stored on WM_CREATE, which is
    // how window_proc finds it.
    create.create_param = this;
    window_ = host::create_window(create);
    ActiveScheduler* none = nullptr;
    // Only the first scheduler becomes the instance; a later one keeps its own window, but
    // instance() never returns it.
    the_scheduler.compare_exchange_strong(none, this);
}

ActiveScheduler::~ActiveScheduler() {
    if (active_counter_ != 0)
        report_fatal_error(
            u"", u"Some active objects still live while scheduler is terminating active_counter=" +
                     id_text(active_counter_));
    host::destroy_window(window_);
    if (registered_class_) host::unregister_class(class_name_);
    ActiveScheduler* self = this;
    // Clears the instance only if it is this scheduler.
    the_scheduler.compare_exchange_strong(self, nullptr);
}

ActiveScheduler* ActiveScheduler::instance() {
    return the_scheduler;
}

host::LResult ActiveScheduler::window_proc(host::Hwnd hwnd, uint32_t message, host::WParam wparam,
                                           host::LParam lparam) {
    // Messages that arrive before WM_CREATE find no data and go straight to the default procedure.
    if (message == host::WM_CREATE) {
        const auto* info = reinterpret_cast<const host::CreateInfo*>(lparam);
        host::set_window_data(hwnd, info->create_param);
    }
    auto* self = static_cast<ActiveScheduler*>(host::get_window_data(hwnd));
    if (self && message == WM_PROCESS_ACTIVES) self->process_actives();
    if (self && message == host::WM_TIMER) self->check_timers();
    return host::def_window_proc(hwnd, message, wparam, lparam);
}

void ActiveScheduler::set_active(Active* object) {
    // Marking a pending object again is fatal, so each set_active must be matched by exactly one
    // run or cancel.
    if (object->active_)
        report_fatal_error(u"ActiveScheduler::set_active()",
                           u"Object " + id_text(object->id_) + u" is already active");
    object->active_ = true;
    host::interlocked_increment(active_counter_);
}

void ActiveScheduler::notify(Active* object) {
    if (!object->active_)
        report_fatal_error(u"ActiveScheduler::notify()",
                           u"Active object " + id_text(object->id_) + u" is not active");
    // The lock covers only the queue. Each notify posts one message, but one process_actives call
    // drains everything queued, so later messages may find the queue empty.
    std::lock_guard guard(*lock_);
    ready_.push_back(object);
    host::post_message(window_, WM_PROCESS_ACTIVES, 0, 0);
}

// Each object is taken out under the lock and run with the lock released, and its flag is cleared
// first, so run may call set_active again on the same object. It returns 1 once the queue is
// empty.
int ActiveScheduler::process_actives() {
    for (;;) {
        Active* object;
        {
            std::lock_guard guard(*lock_);
            if (ready_.empty()) return 1;
            object = ready_.front();
            ready_.pop_front();
        }
        if (!object->active_)
            report_fatal_error(u"ActiveScheduler::process_actives()",
                               u"Active object " + id_text(object->id_) + u" is not marked active");
        object->active_ = false;
        host::interlocked_decrement(active_counter_);
        object->run();
    }
}

void ActiveScheduler::cancel(Active* object) {
    // abort_request must lead to notify. The loop then waits, without a limit, until the object
    // shows up in the queue and removes it there, so run is never called for it.
    object->abort_request();
    int taken = 0;
    for (;;) {
        {
            std::lock_guard guard(*lock_);
            auto it = std::find(ready_.begin(), ready_.end(), object);
            if (it != ready_.end()) {
                ready_.erase(it);
                object->active_ = false;
                host::interlocked_decrement(active_counter_);
                break;
            }
        }
        // Only the hidden window's completion message is waited for; the rest stays queued.
        host::Message message;
        // Pulling WM_PROCESS_ACTIVES here takes messages meant for process_actives, so one is
        // posted back below to drain whatever other objects queued meanwhile.
        host::get_message(message, window_, WM_PROCESS_ACTIVES, WM_PROCESS_ACTIVES);
        ++taken;
    }
    if (taken > 0) host::post_message(window_, WM_PROCESS_ACTIVES, 0, 0);
}

void ActiveScheduler::after(TimedActive* object, double seconds) {
    object->cancel();
    // Seconds are rounded to milliseconds: 1.5 gives 1500 and 0.0004 gives 0. A zero delay is
    // completed by the check_timers below through notify, so it runs later from the message loop
    // and not inside after.
    object->due =
        host::get_tick_count() + static_cast<uint32_t>(static_cast<int64_t>(seconds * 1000 + 0.5));
    set_active(object);
    timers_.push_back(object);
    check_timers();
}

// Rebuilds the platform timer on every call: each due entry is removed and notified, and the timer
// is re-armed for the nearest remaining delay.
void ActiveScheduler::check_timers() {
    host::kill_timer(window_, TIMER_ID);
    armed_period_ = 0;
    const uint32_t now = host::get_tick_count();
    int32_t next = NO_TIMER;
    for (auto it = timers_.begin(); it != timers_.end();) {
        // The subtraction wraps as unsigned and is read as signed, so it survives the tick count
        // wrapping: with due 5 and now 0xFFFFFFF0 the delay is 21 ms.
        const auto d = static_cast<int32_t>((*it)->due - now);
        if (d <= 0) {
            TimedActive* due = *it;
            it = timers_.erase(it);
            notify(due);
        } else {
            // Delays of NO_TIMER or more never lower next, so they arm nothing and their entries
            // wait for a later check.
            next = std::min(next, d);
            ++it;
        }
    }
    if (next != NO_TIMER) {
        host::set_timer(window_, TIMER_ID, static_cast<uint32_t>(next));
        armed_period_ = static_cast<uint32_t>(next);
    }
}

}  // namespace platform
