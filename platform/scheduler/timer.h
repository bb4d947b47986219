#pragma once
// A one-shot timer on the user-interface thread: after(seconds) calls the
// listener's timer_expired once the delay has passed, from the message loop,
// never from inside after(). Starting it again while pending reschedules it;
// cancel() guarantees timer_expired is not called for the pending start.
#include <memory>

namespace platform {

class Timer;

class TimerListener {
public:
    virtual void timer_expired(Timer* timer) = 0;
    virtual ~TimerListener() = default;
};

class Timer {
public:
    explicit Timer(TimerListener* listener);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void after(double seconds);
    void cancel();
    bool is_active() const;

private:
    class Request;
    std::unique_ptr<Request> active_;
    TimerListener* listener_;
};

}  // namespace platform
