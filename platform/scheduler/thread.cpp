/*
 * Runs a Thread's run() on a host native thread and keeps running_ true from start until run
 * returns. Priorities on the -2..2 scale are mapped to host priorities; the level is stored, so
 * one set before start is applied when the thread starts.
 */
#include "platform/scheduler/thread.h"

#include <algorithm>

namespace platform {

namespace {

host::ThreadPriority to_host(int level) {
    // Levels are clamped first: 7 maps to highest and -9 to lowest.
    switch (std::clamp(level, -2, 2)) {
        case -2:
            return host::ThreadPriority::lowest;
        case -1:
            return host::ThreadPriority::below_normal;
        case 1:
            return host::ThreadPriority::above_normal;
        case 2:
            return host::ThreadPriority::highest;
        default:
            return host::ThreadPriority::normal;
    }
}

}  // namespace

Thread::Thread() = default;

// A thread still running goes on detached; its owner should have waited.
Thread::~Thread() = default;

bool Thread::start() {
    if (running_) return false;
    // running_ turns false inside the old thread just before it returns, so that thread is joined
    // before its handle is replaced.
    if (thread_) thread_->wait();  // the last run has returned; collect it
    stop_flag_ = false;
    // Set before the thread exists, so the thread's own reset to false cannot be overtaken by this
    // store.
    running_ = true;
    thread_ = host::NativeThread::start([this] {
        run();
        running_ = false;
    });
    if (!thread_) {
        running_ = false;
        return false;
    }
    id_ = thread_->id();
    // Applies a level that was set before this start.
    if (priority_ != 0) thread_->set_priority(to_host(priority_));
    return true;
}

void Thread::wait_for_end() {
    if (!thread_) return;
    thread_->wait();
    thread_.reset();
}

void Thread::set_priority(int level) {
    priority_ = std::clamp(level, -2, 2);
    if (thread_) thread_->set_priority(to_host(priority_));
}

}  // namespace platform
