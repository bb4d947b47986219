#pragma once
// A worker thread with a stop flag: derive, implement run() and poll
// stop_requested() in it. The owner starts it, asks it to stop and waits for its
// end before the object goes. The thread has a message queue from its start, so
// thread messages may be posted to id() at once.
#include <atomic>
#include <memory>

#include "host/threads/native_thread.h"

namespace platform {

class Thread {
public:
    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts run() on a new thread; false while one is running or when none can be made.
    bool start();
    void request_stop() { stop_flag_ = true; }
    bool stop_requested() const { return stop_flag_; }
    // Waits without limit until run() has returned (at once when nothing runs).
    void wait_for_end();
    // From a successful start until run() has returned.
    bool is_running() const { return running_; }
    // -2 lowest, -1 below normal, 0 normal, 1 above normal, 2 highest (clamped).
    void set_priority(int level);
    // The thread's id for posting thread messages; 0 before the first start.
    host::ThreadId id() const { return id_; }

protected:
    virtual void run() = 0;

private:
    std::unique_ptr<host::NativeThread> thread_;
    std::atomic<bool> stop_flag_{false};
    std::atomic<bool> running_{false};
    std::atomic<host::ThreadId> id_{0};
    int priority_ = 0;
};

}  // namespace platform
