#pragma once
// An unnamed event, initially not signalled: manual-reset events stay signalled
// until reset, automatic ones release one waiter and reset themselves.
#include "host/threads/event.h"

namespace platform {

class Event {
public:
    explicit Event(bool manual_reset) : event_(manual_reset, false) {}
    void set() { event_.set(); }
    void reset() { event_.reset(); }
    // Waits without limit.
    void wait() { event_.wait(); }
    // Waits up to timeout_ms; true when signalled.
    bool wait(int timeout_ms) { return event_.wait(timeout_ms); }

private:
    host::Event event_;
};

}  // namespace platform
