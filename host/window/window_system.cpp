/*
 * Keeps the window system's per-thread bookkeeping: each thread gets a small number, either handed
 * out lazily on its first current_thread_id() call or adopted ahead of time, and a message queue
 * in the shared WindowSystem. A thread-local exit hook ties the two together, so that when a
 * thread that holds an id ends, release_current_thread drops its windows and queue and frees the
 * threads still waiting on it. All shared state is touched under WindowSystem::lock, while window
 * procedures and input sources are only called after it is released.
 */
#include "host/window/window_system.h"

#include "host/window/message_queue.h"

namespace host::detail {
namespace {

// 0 means the thread has no id yet; allocation starts at 1, so an adopted id is never 0.
thread_local ThreadId tls_thread_id = 0;

// Releases the thread's windows and queue when the thread ends.
struct ThreadExit {
    ~ThreadExit() {
        // Threads that never asked for an id have nothing registered, so nothing is released for
        // them.
        if (tls_thread_id) release_current_thread();
    }
};
thread_local ThreadExit tls_exit;

// A lock of its own, so handing out ids never waits on the window system's lock.
std::mutex id_lock;
ThreadId next_thread_id = 1;

}  // namespace

WindowSystem& WindowSystem::get() {
    static WindowSystem* system = new WindowSystem;  // outlives every thread's exit
    return *system;
}

WindowRecord* WindowSystem::window(Hwnd hwnd) {
    auto it = windows.find(static_cast<uint32_t>(hwnd));
    return it == windows.end() ? nullptr : &it->second;
}

ThreadQueue* WindowSystem::queue(ThreadId thread) {
    auto it = queues.find(thread);
    return it == queues.end() ? nullptr : it->second.get();
}

// Takes no lock itself, like window() and queue(), so it relies on the caller holding the lock
// that guards queues.
ThreadQueue& WindowSystem::own_queue() {
    const ThreadId me = current_thread_id();
    auto& slot = queues[me];
    if (!slot) {
        slot = std::make_shared<ThreadQueue>();
        slot->thread = me;
    }
    return *slot;
}

void WindowSystem::layout_changed() {
    ++layout_changes;
}

InputSource* WindowSystem::signal(ThreadQueue& q) {
    ++q.signals;
    q.changed.notify_all();
    return q.source;
}

ThreadId allocate_thread_id() {
    std::lock_guard guard(id_lock);
    return next_thread_id++;
}

void create_queue(ThreadId thread) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    auto& slot = ws.queues[thread];
    if (!slot) {
        slot = std::make_shared<ThreadQueue>();
        slot->thread = thread;
    }
}

void adopt_thread_id(ThreadId thread) {
    tls_thread_id = thread;
    (void)&tls_exit;  // makes sure the exit hook exists for this thread
}

void release_current_thread() {
    WindowSystem& ws = WindowSystem::get();
    const ThreadId me = tls_thread_id;
    std::vector<InputSource*> to_wake;
    {
        std::lock_guard guard(ws.lock);
        // Runs before the windows are erased because the predicate looks each handle up in
        // windows; handles already gone are dropped too.
        std::erase_if(ws.z_order, [&](Hwnd h) {
            const WindowRecord* w = ws.window(h);
            return !w || w->thread == me;
        });
        std::erase_if(ws.windows, [&](const auto& entry) { return entry.second.thread == me; });
        ws.layout_changed();
        auto it = ws.queues.find(me);
        if (it != ws.queues.end()) {
            // Each unanswered message to this thread is marked done with its result still 0, and
            // its sender's queue is signalled so a waiting send returns.
            for (auto& sent : it->second->incoming) {
                sent->done = true;
                if (ThreadQueue* sender = ws.queue(sent->sender))
                    if (InputSource* s = ws.signal(*sender)) to_wake.push_back(s);
            }
            ws.queues.erase(it);
        }
    }
    // Input sources are woken only after the lock is released, as signal() requires.
    for (InputSource* s : to_wake) s->wake();
    tls_thread_id = 0;
}

LResult call_window_proc(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    WindowSystem& ws = WindowSystem::get();
    WindowProc proc = nullptr;
    {
        std::lock_guard guard(ws.lock);
        if (WindowRecord* w = ws.window(hwnd)) proc = w->proc;
    }
    // The procedure is copied under the lock and called without it, so it may call back into the
    // window system; an unknown handle yields 0.
    return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

}  // namespace host::detail

namespace host {

ThreadId current_thread_id() {
    using namespace detail;
    // The first call on a thread without an id allocates one, which also arms the exit hook
    // through adopt_thread_id.
    if (!tls_thread_id) adopt_thread_id(allocate_thread_id());
    return tls_thread_id;
}

}  // namespace host
