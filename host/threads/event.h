#pragma once
// An event object: manual-reset events stay signalled until reset; automatic
// ones release one waiter and reset themselves.
#include <condition_variable>
#include <mutex>

namespace host {

class Event {
public:
    explicit Event(bool manual_reset, bool initially_set = false)
        : manual_(manual_reset), set_(initially_set) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    // Waits until signalled (timeout_ms -1: no limit); true when it was.
    bool wait(int timeout_ms = -1);

private:
    std::mutex lock_;
    std::condition_variable changed_;
    const bool manual_;
    bool set_;
};

}  // namespace host
