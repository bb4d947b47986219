/*
 * set raises the flag under the mutex and wakes every waiter for a manual event, one for an
 * automatic one. wait blocks on that flag, and an automatic event clears the flag it consumed.
 */
#include "host/threads/event.h"

#include <chrono>

namespace host {

void Event::set() {
    std::lock_guard guard(lock_);
    set_ = true;
    if (manual_) {
        changed_.notify_all();
    } else {
        changed_.notify_one();
    }
}

void Event::reset() {
    std::lock_guard guard(lock_);
    set_ = false;
}

bool Event::wait(int timeout_ms) {
    std::unique_lock guard(lock_);
    auto is_set = [&] { return set_; };
    if (timeout_ms < 0) {
        changed_.wait(guard, is_set);
    } else if (!changed_.wait_for(guard, std::chrono::milliseconds(timeout_ms), is_set)) {
        return false;
    }
    if (!manual_) set_ = false;
    return true;
}

}  // namespace host
