/*
 * Starts host threads around a State that the handle and the running body share through
 * shared_ptr, so it lives on after whichever lets go first. start allocates the ThreadId and its
 * queue before any thread exists, then the body records its kernel tid, applies any priority set
 * meanwhile, runs, releases its id and finally marks itself ended. wait and the destructor both
 * read that ended flag under the same lock: wait joins, the destructor joins an ended thread and
 * detaches a running one.
 */
#include "host/threads/native_thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/window/window_system.h"

namespace host {

// Every field is read and written only under lock, by the handle's methods and by the thread body
// alike.
struct NativeThread::State {
    std::mutex lock;
    std::condition_variable changed;
    ThreadId id = 0;
    pid_t tid = 0;  // the kernel's id, known once the thread runs
    bool ended = false;
    ThreadPriority priority = ThreadPriority::normal;
    std::thread thread;
};

namespace {

// Lower nice values get more CPU, so highest maps to -10; a value outside the enum falls back to
// 0.
int nice_of(ThreadPriority p) {
    switch (p) {
        case ThreadPriority::highest:
            return -10;
        case ThreadPriority::above_normal:
            return -5;
        case ThreadPriority::normal:
            return 0;
        case ThreadPriority::below_normal:
            return 5;
        case ThreadPriority::lowest:
            return 10;
    }
    return 0;
}

// On Linux, PRIO_PROCESS with a kernel thread id changes that one thread; if raising fails
// (highest, -10) the thread is put back to 0, while a failed lowering is left as it was.
void apply_priority(pid_t tid, ThreadPriority p) {
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice_of(p)) != 0 && nice_of(p) < 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 0);  // not allowed to raise: stay normal
}

}  // namespace

std::unique_ptr<NativeThread> NativeThread::start(std::function<void()> body) {
    auto state = std::make_shared<State>();
    state->id = detail::allocate_thread_id();
    detail::create_queue(state->id);
    try {
        // Held while std::thread is built, so the body's first locked block cannot run before
        // state->thread is assigned.
        std::lock_guard guard(state->lock);
        // The lambda's own copy of state keeps State alive for a detached thread after its handle
        // is gone.
        state->thread = std::thread([state, body = std::move(body)] {
            detail::adopt_thread_id(state->id);
            {
                std::lock_guard g(state->lock);
                state->tid = static_cast<pid_t>(syscall(SYS_gettid));
                // A priority set before the tid was known was only stored (set_priority skips tid
                // 0), so it is applied here.
                if (state->priority != ThreadPriority::normal)
                    apply_priority(state->tid, state->priority);
            }
            body();
            detail::release_current_thread();
            std::lock_guard g(state->lock);
            // Set only after release_current_thread, so a wait that returns true sees the thread's
            // id already released.
            state->ended = true;
            state->changed.notify_all();
        });
    } catch (const std::system_error&) {
        // The queue made for the thread that never ran stays empty and unused.
        return nullptr;
    }
    return std::unique_ptr<NativeThread>(new NativeThread(std::move(state)));
}

NativeThread::NativeThread(std::shared_ptr<State> state) : state_(std::move(state)) {}

// An ended thread only has its last unlock and return left, so the join is brief; a running one is
// detached.
NativeThread::~NativeThread() {
    std::unique_lock guard(state_->lock);
    if (!state_->thread.joinable()) return;
    if (state_->ended) {
        state_->thread.join();
    } else {
        state_->thread.detach();
    }
}

ThreadId NativeThread::id() const {
    return state_->id;
}

// A negative timeout_ms waits without limit; 0 only checks.
bool NativeThread::wait(int timeout_ms) {
    std::unique_lock guard(state_->lock);
    auto ended = [&] { return state_->ended; };
    if (timeout_ms < 0) {
        state_->changed.wait(guard, ended);
    } else if (!state_->changed.wait_for(guard, std::chrono::milliseconds(timeout_ms), ended)) {
        return false;
    }
    // Joined under the lock, so two waiters never join the same thread; the thread
    // takes the lock no more once it has ended.
    if (state_->thread.joinable() && state_->thread.get_id() != std::this_thread::get_id())
        state_->thread.join();
    return true;
}

bool NativeThread::has_ended() const {
    std::lock_guard guard(state_->lock);
    return state_->ended;
}

// Always true, even when the nice value could not be raised; after the thread ended the level is
// only stored.
bool NativeThread::set_priority(ThreadPriority priority) {
    std::lock_guard guard(state_->lock);
    state_->priority = priority;
    if (state_->tid && !state_->ended) apply_priority(state_->tid, priority);
    return true;
}

ThreadPriority NativeThread::priority() const {
    std::lock_guard guard(state_->lock);
    return state_->priority;
}

}  // namespace host
