#pragma once
// The active scheduler: runs completed requests of active objects on the
// user-interface thread, from its message loop, through a hidden window.
//
// An object is made pending with set_active(); some party, on any thread, reports
// completion with notify(); the scheduler then calls the object's run() from the
// message loop (the hidden window gets WM_USER + 5). One-shot timers (Timer)
// are kept in a list and share one platform timer (id 1) on the hidden window,
// armed for the shortest remaining delay. Misuse is a programming error and
// ends the process through report_fatal_error.
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>

#include "host/threads/critical_section.h"
#include "host/window/message.h"

namespace platform {

class Active {
public:
    Active();
    // Destroying an object that is still active is a fatal error.
    virtual ~Active();
    Active(const Active&) = delete;
    Active& operator=(const Active&) = delete;

    // Called on the user-interface thread when the completed request is processed.
    virtual void run() = 0;
    // Must make the outstanding request complete soon, so that notify is called for it.
    virtual void abort_request() = 0;

    void set_active();
    // Cancels an outstanding request (run is then never called); nothing when idle.
    void cancel();
    bool is_active() const { return active_; }
    int32_t id() const { return id_; }

private:
    friend class ActiveScheduler;
    std::atomic<bool> active_{false};
    const int32_t id_;
};

// An active object with a due time, as the scheduler's timer list holds them.
class TimedActive : public Active {
public:
    uint32_t due = 0;  // tick count in milliseconds
};

// Reports that the object's request is complete; any thread may call it.
void notify(Active* object);

class ActiveScheduler {
public:
    // Message numbers of the hidden window.
    static constexpr uint32_t WM_PROCESS_ACTIVES = 0x0400 + 5;  // WM_USER + 5
    static constexpr uintptr_t TIMER_ID = 1;
    // Delays of this many milliseconds or more never arm the platform timer.
    static constexpr int32_t NO_TIMER = 10000000;

    // Registers the window class "CActive" + instance_name and creates the hidden
    // window on the calling thread, which becomes the scheduler's thread.
    explicit ActiveScheduler(const std::u16string& instance_name = u"Tunelathe");
    // Destroying the scheduler while objects are active is a fatal error.
    ~ActiveScheduler();
    ActiveScheduler(const ActiveScheduler&) = delete;
    ActiveScheduler& operator=(const ActiveScheduler&) = delete;

    // The scheduler of the process (the application owns it); null when none exists.
    static ActiveScheduler* instance();

    void set_active(Active* object);
    void notify(Active* object);  // any thread
    int process_actives();
    void cancel(Active* object);
    void after(TimedActive* object, double seconds);
    void check_timers();

    host::Hwnd window() const { return window_; }
    const std::u16string& class_name() const { return class_name_; }
    int32_t active_count() const { return active_counter_; }
    // The period the platform timer was last armed with; 0 while it is stopped.
    uint32_t armed_period() const { return armed_period_; }

private:
    static host::LResult window_proc(host::Hwnd, uint32_t, host::WParam, host::LParam);
    // check_timers as of the tick count now.
    void check_timers_at(uint32_t now);

    std::unique_ptr<host::CriticalSection> lock_;
    std::atomic<int32_t> active_counter_{0};
    std::deque<Active*> ready_;
    std::list<TimedActive*> timers_;  // user-interface thread only
    std::u16string class_name_;
    host::Hwnd window_ = host::kNoWindow;
    bool registered_class_ = false;
    uint32_t armed_period_ = 0;
};

}  // namespace platform
