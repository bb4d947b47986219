#pragma once
// A one-shot timer on the user-interface thread: after(seconds) calls the
// listener's timer_expired once the delay has passed, from the message loop,
// never from inside after(). Starting it again while pending reschedules it;
// cancel() guarantees timer_expired is not called for the pending start.
#include <memory>

class CTimer;

class TimerListener {
public:
    virtual void timer_expired(CTimer* timer) = 0;
    virtual ~TimerListener() = default;
};

class CTimer {
public:
    explicit CTimer(TimerListener* listener);
    ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    void after(double seconds);
    void cancel();
    bool is_active() const;

private:
    class Active;
    std::unique_ptr<Active> active_;
    TimerListener* listener_;
};
