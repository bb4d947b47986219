#pragma once
// A recursive lock: the owning thread may enter it again; it is free once left
// as often as entered. Works with std::lock_guard (lock/unlock).
#include <mutex>

namespace host {

class CriticalSection {
public:
    void enter() { mutex_.lock(); }
    void leave() { mutex_.unlock(); }
    bool try_enter() { return mutex_.try_lock(); }
    void lock() { enter(); }
    void unlock() { leave(); }

private:
    std::recursive_mutex mutex_;
};

}  // namespace host
