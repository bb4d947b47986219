#include "platform/scheduler/active_scheduler.h"

#include <algorithm>
#include <mutex>

#include "host/core/text.h"
#include "host/core/tick_count.h"
#include "host/threads/interlocked.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/services/log.h"

namespace {

std::atomic<int32_t> next_id{1};
std::atomic<CActiveScheduler*> the_scheduler{nullptr};

std::u16string id_text(int32_t id) {
    return host::ansi_to_wide(std::to_string(id));
}

CActiveScheduler& scheduler_for(const char16_t* location) {
    CActiveScheduler* s = CActiveScheduler::instance();
    if (!s) report_fatal_error(location, u"no active scheduler");
    return *s;
}

}  // namespace

// ---- CActive

CActive::CActive() : id_(next_id.fetch_add(1)) {}

CActive::~CActive() {
    if (active_)
        report_fatal_error(u"CActive::~CActive()",
                           u"Active object " + id_text(id_) + u" is already active");
}

void CActive::set_active() {
    scheduler_for(u"CActive::set_active()").set_active(this);
}

void CActive::cancel() {
    if (active_) scheduler_for(u"CActive::cancel()").cancel(this);
}

void notify(CActive* object) {
    scheduler_for(u"notify()").notify(object);
}

// ---- CActiveScheduler

CActiveScheduler::CActiveScheduler(const std::u16string& instance_name)
    : lock_(std::make_unique<host::CriticalSection>()), class_name_(u"CActive" + instance_name) {
    registered_class_ =
        host::register_class({class_name_, host::CS_HREDRAW | host::CS_VREDRAW | host::CS_DBLCLKS,
                              &CActiveScheduler::window_proc});
    host::WindowCreate create;
    create.class_name = class_name_;
    create.title = class_name_;
    create.style = host::WS_POPUP;
    create.rect = host::Rect(host::CW_USEDEFAULT, 0, host::CW_USEDEFAULT, 0);
    create.create_param = this;
    window_ = host::create_window(create);
    CActiveScheduler* none = nullptr;
    the_scheduler.compare_exchange_strong(none, this);
}

CActiveScheduler::~CActiveScheduler() {
    if (active_counter_ != 0)
        report_fatal_error(
            u"", u"Some active objects still live while scheduler is terminating active_counter=" +
                     id_text(active_counter_));
    host::destroy_window(window_);
    if (registered_class_) host::unregister_class(class_name_);
    CActiveScheduler* self = this;
    the_scheduler.compare_exchange_strong(self, nullptr);
}

CActiveScheduler* CActiveScheduler::instance() {
    return the_scheduler;
}

host::LResult CActiveScheduler::window_proc(host::Hwnd hwnd, uint32_t message, host::WParam wparam,
                                            host::LParam lparam) {
    if (message == host::WM_CREATE) {
        const auto* info = reinterpret_cast<const host::CreateInfo*>(lparam);
        host::set_window_data(hwnd, info->create_param);
    }
    auto* self = static_cast<CActiveScheduler*>(host::get_window_data(hwnd));
    if (self && message == WM_PROCESS_ACTIVES) self->process_actives();
    if (self && message == host::WM_TIMER) self->check_timers();
    return host::def_window_proc(hwnd, message, wparam, lparam);
}

void CActiveScheduler::set_active(CActive* object) {
    if (object->active_)
        report_fatal_error(u"CActiveScheduler::set_active()",
                           u"Object " + id_text(object->id_) + u" is already active");
    object->active_ = true;
    host::interlocked_increment(active_counter_);
}

void CActiveScheduler::notify(CActive* object) {
    if (!object->active_)
        report_fatal_error(u"CActiveScheduler::notify()",
                           u"Active object " + id_text(object->id_) + u" is not active");
    std::lock_guard guard(*lock_);
    ready_.push_back(object);
    host::post_message(window_, WM_PROCESS_ACTIVES, 0, 0);
}

int CActiveScheduler::process_actives() {
    for (;;) {
        CActive* object;
        {
            std::lock_guard guard(*lock_);
            if (ready_.empty()) return 1;
            object = ready_.front();
            ready_.pop_front();
        }
        if (!object->active_)
            report_fatal_error(u"CActiveScheduler::process_actives()",
                               u"Active object " + id_text(object->id_) + u" is not marked active");
        object->active_ = false;
        host::interlocked_decrement(active_counter_);
        object->run();
    }
}

void CActiveScheduler::cancel(CActive* object) {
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
        host::get_message(message, window_, WM_PROCESS_ACTIVES, WM_PROCESS_ACTIVES);
        ++taken;
    }
    if (taken > 0) host::post_message(window_, WM_PROCESS_ACTIVES, 0, 0);
}

void CActiveScheduler::after(CTimedActive* object, double seconds) {
    object->cancel();
    object->due =
        host::get_tick_count() + static_cast<uint32_t>(static_cast<int64_t>(seconds * 1000 + 0.5));
    set_active(object);
    timers_.push_back(object);
    check_timers();
}

void CActiveScheduler::check_timers() {
    host::kill_timer(window_, TIMER_ID);
    armed_period_ = 0;
    const uint32_t now = host::get_tick_count();
    int32_t next = NO_TIMER;
    for (auto it = timers_.begin(); it != timers_.end();) {
        const auto d = static_cast<int32_t>((*it)->due - now);
        if (d <= 0) {
            CTimedActive* due = *it;
            it = timers_.erase(it);
            notify(due);
        } else {
            next = std::min(next, d);
            ++it;
        }
    }
    if (next != NO_TIMER) {
        host::set_timer(window_, TIMER_ID, static_cast<uint32_t>(next));
        armed_period_ = static_cast<uint32_t>(next);
    }
}
