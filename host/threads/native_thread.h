#pragma once
// Threads of the host: started at once, each with its own message queue from the
// start (so messages posted to it right after start are never lost), with the
// five priority levels of the device.
#include <cstdint>
#include <functional>
#include <memory>

#include "host/window/message.h"

namespace host {

// The device's levels; lower numbers run first.
enum class ThreadPriority : int {
    highest = 1,
    above_normal = 2,
    normal = 3,
    below_normal = 4,
    lowest = 5,
};

class NativeThread {
public:
    // Starts body on a new thread; null when the system cannot make one.
    static std::unique_ptr<NativeThread> start(std::function<void()> body);

    // Dropping a handle does not stop the thread; it runs on, detached.
    ~NativeThread();
    NativeThread(const NativeThread&) = delete;
    NativeThread& operator=(const NativeThread&) = delete;

    ThreadId id() const;
    // Waits until the thread has ended (timeout_ms -1: no limit); true when it has.
    bool wait(int timeout_ms = -1);
    bool has_ended() const;
    // Maps the level onto the thread's nice value (-10, -5, 0, 5, 10). Raising
    // above normal needs a privilege Linux may not grant; the thread then keeps
    // its normal level and this still counts as done.
    bool set_priority(ThreadPriority priority);
    ThreadPriority priority() const;

    struct State;

private:
    explicit NativeThread(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace host
