/*
 * Keeps a message queue per thread inside the shared WindowSystem, all guarded by its one lock:
 * posted messages, synchronous sends from other threads, a quit flag, timers, and invalid window
 * areas that become WM_PAINT. Retrieval first runs any sends waiting for this thread, then takes
 * posted messages, quit, paint and timers in that order. A thread waits either inside its
 * installed input source or on its queue's condition, watching a signal counter. Whoever changes a
 * queue calls ws.signal and wakes the returned source only after the lock is released.
 */
#include "host/window/message_queue.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "host/core/tick_count.h"
#include "host/window/remote_windows.h"
#include "host/window/window.h"
#include "host/window/window_system.h"

namespace host {

using detail::SentMessage;
using detail::ThreadQueue;
using detail::Timer;
using detail::WindowRecord;
using detail::WindowSystem;
using Lock = std::unique_lock<std::mutex>;

namespace {

// Zero first and last admit every message; otherwise the range is inclusive, so WM_KEYDOWN to
// WM_KEYUP admits 0x100 and 0x101. A null hwnd admits thread messages and those of every window.
struct Filter {
    Hwnd hwnd;
    uint32_t first, last;

    bool admits(uint32_t message) const {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
    bool admits(const Message& m) const {
        return (is_null(hwnd) || m.hwnd == hwnd) && admits(m.message);
    }
};

Message make_message(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    return Message{hwnd, message, wparam, lparam, get_tick_count()};
}

// Hidden windows and windows being destroyed get no WM_PAINT, however much of them is invalid.
bool paintable(const WindowRecord& w) {
    return w.invalid && !w.destroying && (w.style & WS_VISIBLE);
}

// Handles every message sent to the calling thread; the lock is released
// around each window procedure.
void handle_sent(WindowSystem& ws, Lock& lock) {
    ThreadQueue& q = ws.own_queue();
    while (!q.incoming.empty()) {
        // Taken off the queue before unlocking, so a window procedure that pumps messages itself
        // cannot run the same send twice.
        std::shared_ptr<SentMessage> sent = q.incoming.front();
        q.incoming.pop_front();
        lock.unlock();
        const Message& m = sent->message;
        const LResult result = detail::call_window_proc(m.hwnd, m.message, m.wparam, m.lparam);
        // The reply runs on this thread, still without the lock, before the sender sees the
        // result.
        if (sent->reply) sent->reply(result);
        lock.lock();
        sent->result = result;
        sent->done = true;
        InputSource* source = nullptr;
        // When the sender no longer has a queue, the result is stored but nobody is woken; the
        // shared pointer keeps the record alive.
        if (ThreadQueue* sender = ws.queue(sent->sender)) source = ws.signal(*sender);
        if (source) {
            lock.unlock();
            source->wake();
            lock.lock();
        }
    }
}

// The next message of the filter in retrieval order (lock held).
bool find_message(WindowSystem& ws, ThreadQueue& q, const Filter& f, bool remove, Message& out) {
    // Posted messages come first, in queue order; post_message_next puts its message at the front.
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!f.admits(*it)) continue;
        out = *it;
        if (remove) q.posted.erase(it);
        return true;
    }
    // Quit is a flag, not a posted message, so it comes after every admitted posted message and
    // never matches a window-specific filter.
    if (q.quit && is_null(f.hwnd) && f.admits(WM_QUIT)) {
        out = make_message(kNoWindow, WM_QUIT, static_cast<WParam>(q.quit_code), 0);
        if (remove) q.quit = false;
        return true;
    }
    // Paint messages are made on demand from the invalid state and never removed, whatever remove
    // says.
    if (f.admits(WM_PAINT)) {
        for (auto& [handle, w] : ws.windows) {
            if (w.thread != q.thread || !paintable(w) || (!is_null(f.hwnd) && w.hwnd != f.hwnd))
                continue;
            out = make_message(w.hwnd, WM_PAINT, 0, 0);
            return true;  // stays until the window is validated
        }
    }
    if (f.admits(WM_TIMER)) {
        const uint64_t now = monotonic_ms();
        Timer* due = nullptr;
        for (Timer& t : q.timers) {
            if (t.due_ms > now || (!is_null(f.hwnd) && t.hwnd != f.hwnd)) continue;
            if (!due || t.due_ms < due->due_ms) due = &t;
        }
        if (due) {
            out = make_message(due->hwnd, WM_TIMER, due->id, 0);
            // Rearmed from now, not from the old due time: with period 100, due at 1000 and
            // retrieved at 1350, the next is due at 1450, so missed periods give one WM_TIMER, not
            // three. A peek leaves it due.
            if (remove) due->due_ms = now + due->period_ms;
            return true;
        }
    }
    return false;
}

// Milliseconds until the first timer of the filter is due; -1 when none runs.
int next_timer_delay(const ThreadQueue& q, const Filter& f) {
    // Timers already due give 0 so the caller does not sleep; one due at 1500 with now 1200 gives
    // 300, clamped to the int range.
    if (!f.admits(WM_TIMER)) return -1;
    const uint64_t now = monotonic_ms();
    uint64_t best = std::numeric_limits<uint64_t>::max();
    for (const Timer& t : q.timers)
        if (is_null(f.hwnd) || t.hwnd == f.hwnd) best = std::min(best, t.due_ms);
    if (best == std::numeric_limits<uint64_t>::max()) return -1;
    if (best <= now) return 0;
    return static_cast<int>(std::min<uint64_t>(best - now, std::numeric_limits<int>::max()));
}

// Waits for something new on the caller's queue: the input source when one is
// installed, the queue's condition otherwise (lock held on entry and exit).
void wait_for_change(ThreadQueue& q, Lock& lock, int timeout_ms) {
    // The source may return with nothing new; the caller's loop looks again.
    if (InputSource* source = q.source) {
        lock.unlock();
        source->wait_input(timeout_ms);
        lock.lock();
        return;
    }
    // Waiting on the counter makes spurious wakeups harmless; a timeout simply returns to the
    // caller's loop.
    const uint64_t seen = q.signals;
    auto changed = [&] { return q.signals != seen; };
    if (timeout_ms < 0) {
        q.changed.wait(lock, changed);
    } else {
        q.changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), changed);
    }
}

// Pulls the input that waits in the source into the queue, without blocking.
void poll_source(ThreadQueue& q, Lock& lock) {
    if (InputSource* source = q.source) {
        lock.unlock();
        source->wait_input(0);
        lock.lock();
    }
}

// The common loop of get_message and wait_message. timeout_ms -1 waits without limit.
bool next_message(const Filter& f, bool remove, int timeout_ms, Message& out) {
    WindowSystem& ws = WindowSystem::get();
    Lock lock(ws.lock);
    ThreadQueue& q = ws.own_queue();
    const uint64_t deadline =
        timeout_ms < 0 ? 0 : monotonic_ms() + static_cast<uint64_t>(timeout_ms);
    poll_source(q, lock);
    for (;;) {
        handle_sent(ws, lock);
        if (find_message(ws, q, f, remove, out)) return true;
        int wait = next_timer_delay(q, f);
        if (timeout_ms >= 0) {
            const uint64_t now = monotonic_ms();
            if (now >= deadline) return false;
            const int left = static_cast<int>(deadline - now);
            // Sleeps until the next timer or the deadline, whichever is first: with 500 ms asked,
            // 120 gone and a timer 600 ms away, it waits 380. -1 from both means no limit.
            wait = wait < 0 ? left : std::min(wait, left);
        }
        wait_for_change(q, lock, wait);
    }
}

}  // namespace

void ensure_message_queue() {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    // Called only for its effect: own_queue gives the calling thread a queue if it lacks one.
    ws.own_queue();
}

bool has_message_queue(ThreadId thread) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    return ws.queue(thread) != nullptr;
}

namespace {

// Appends a message to the queue of the thread (or, for a window, of its owner)
// and wakes that thread; false when there is no such queue.
bool post_to(ThreadId thread, Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam,
             bool next = false) {
    WindowSystem& ws = WindowSystem::get();
    InputSource* source = nullptr;
    {
        std::lock_guard guard(ws.lock);
        if (!is_null(hwnd)) {
            WindowRecord* w = ws.window(hwnd);
            // A window's message goes to its owner's queue; an unknown window leaves thread 0.
            thread = w ? w->thread : 0;
        }
        ThreadQueue* q = ws.queue(thread);
        if (!q) return false;
        const Message m = make_message(hwnd, message, wparam, lparam);
        if (next)
            q->posted.push_front(m);
        else
            q->posted.push_back(m);
        source = ws.signal(*q);
    }
    if (source) source->wake();
    return true;
}

}  // namespace

bool post_message(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    // A null window makes this a thread message to the calling thread.
    return post_to(is_null(hwnd) ? current_thread_id() : 0, hwnd, message, wparam, lparam);
}

bool post_message_next(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    return post_to(0, hwnd, message, wparam, lparam, true);
}

bool post_thread_message(ThreadId thread, uint32_t message, WParam wparam, LParam lparam) {
    return post_to(thread, kNoWindow, message, wparam, lparam);
}

LResult send_message(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    if (remote::is_remote(hwnd)) return remote::send(hwnd, message, wparam, lparam);
    return detail::send_message_replying(hwnd, message, wparam, lparam, {});
}

LResult detail::send_message_replying(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam,
                                      const std::function<void(LResult)>& reply) {
    WindowSystem& ws = WindowSystem::get();
    Lock lock(ws.lock);
    WindowRecord* w = ws.window(hwnd);
    if (!w) return 0;
    const ThreadId me = current_thread_id();
    // A send on the window's own thread calls the procedure directly, skipping the queue.
    if (w->thread == me) {
        lock.unlock();
        const LResult result = detail::call_window_proc(hwnd, message, wparam, lparam);
        if (reply) reply(result);
        return result;
    }
    ThreadQueue* target = ws.queue(w->thread);
    // An unknown window or a missing queue gives 0, indistinguishable from a procedure returning
    // 0.
    if (!target) return 0;
    auto sent = std::make_shared<SentMessage>();
    sent->message = make_message(hwnd, message, wparam, lparam);
    sent->sender = me;
    sent->reply = reply;
    target->incoming.push_back(sent);
    const ThreadId target_thread = w->thread;
    if (InputSource* source = ws.signal(*target)) {
        lock.unlock();
        source->wake();
        lock.lock();
    }
    ThreadQueue& own = ws.own_queue();
    // While waiting, sends addressed to this thread are handled, so two threads sending to each
    // other each run the other's message. It stops waiting and returns 0 when the target's queue
    // disappears.
    while (!sent->done) {
        handle_sent(ws, lock);  // a send back to us must not dead-lock
        if (sent->done || !ws.queue(target_thread)) break;
        const uint64_t seen = own.signals;
        // Wakes on any change to this thread's own queue, not only on the reply, and loops.
        own.changed.wait(lock, [&] { return own.signals != seen || sent->done; });
    }
    return sent->done ? sent->result : 0;
}

void post_quit_message(int exit_code) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    ThreadQueue& q = ws.own_queue();
    // Only one quit is kept; a later call replaces the exit code.
    q.quit = true;
    q.quit_code = exit_code;
    ws.signal(q);
}

bool get_message(Message& out, Hwnd filter, uint32_t first, uint32_t last) {
    // With no timeout, next_message always finds a message; false means WM_QUIT was taken.
    next_message(Filter{filter, first, last}, true, -1, out);
    return out.message != WM_QUIT;
}

bool peek_message(Message& out, Hwnd filter, uint32_t first, uint32_t last, uint32_t flags) {
    WindowSystem& ws = WindowSystem::get();
    Lock lock(ws.lock);
    ThreadQueue& q = ws.own_queue();
    const Filter f{filter, first, last};
    // Polls the input source only when nothing matched, then runs newly arrived sends and looks
    // once more; it never waits.
    const bool remove = (flags & PM_REMOVE) != 0;
    handle_sent(ws, lock);
    if (find_message(ws, q, f, remove, out)) return true;
    if (!q.source) return false;
    poll_source(q, lock);
    handle_sent(ws, lock);
    return find_message(ws, q, f, remove, out);
}

bool wait_message(int timeout_ms) {
    Message ignored;
    return next_message(Filter{kNoWindow, 0, 0}, false, timeout_ms, ignored);
}

bool thread_idle() {
    WindowSystem& ws = WindowSystem::get();
    Lock lock(ws.lock);
    ThreadQueue& q = ws.own_queue();
    Message ignored;
    // Pending paint and due timers count as work; the input source is not polled.
    return q.incoming.empty() && !find_message(ws, q, Filter{kNoWindow, 0, 0}, false, ignored);
}

LResult dispatch_message(const Message& message) {
    if (is_null(message.hwnd)) return 0;
    // Thread messages and messages for another thread's windows are not dispatched and give 0.
    if (window_thread(message.hwnd) != current_thread_id()) return 0;
    return detail::call_window_proc(message.hwnd, message.message, message.wparam, message.lparam);
}

LResult def_window_proc(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    switch (message) {
        case WM_CLOSE:
            destroy_window(hwnd);
            return 0;
        case WM_PAINT:
            validate_rect(hwnd, nullptr);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETTEXT:
            // lparam is a zero-terminated UTF-16 string; null sets empty text.
            set_window_text(hwnd,
                            lparam ? std::u16string_view(reinterpret_cast<const char16_t*>(lparam))
                                   : std::u16string_view());
            return 1;
        case WM_GETTEXTLENGTH:
            return static_cast<LResult>(get_window_text(hwnd).size());
        case WM_GETTEXT: {
            // wparam is the buffer size in char16_t units, terminator included: text "Hello" with
            // wparam 4 copies "Hel" and returns 3.
            if (wparam == 0 || !lparam) return 0;
            const std::u16string text = get_window_text(hwnd);
            const size_t n = std::min<size_t>(text.size(), wparam - 1);
            auto* buffer = reinterpret_cast<char16_t*>(lparam);
            std::copy_n(text.data(), n, buffer);
            buffer[n] = u'\0';
            return static_cast<LResult>(n);
        }
        default:
            return 0;
    }
}

uintptr_t set_timer(Hwnd hwnd, uintptr_t id, uint32_t period_ms) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    ThreadQueue& q = ws.own_queue();
    if (!is_null(hwnd)) {
        WindowRecord* w = ws.window(hwnd);
        // Timers live in the calling thread's queue, so a window timer needs a window of that
        // thread.
        if (!w || w->thread != q.thread) return 0;
    } else if (id == 0) {
        // A thread timer asked with id 0 gets a fresh id from 0x7001 upward; the counter is
        // guarded by ws.lock.
        static uintptr_t next_thread_timer = 0x7000;
        id = ++next_thread_timer;
    }
    // A zero period becomes 1 ms, so the timer does not come due again at once on every retrieval.
    const uint32_t period = std::max<uint32_t>(period_ms, 1);
    const uint64_t due = monotonic_ms() + period;
    for (Timer& t : q.timers) {
        // The same window and id rearm the existing timer with the new period instead of adding a
        // second one.
        if (t.hwnd == hwnd && t.id == id) {
            t.period_ms = period;
            t.due_ms = due;
            ws.signal(q);
            return id;
        }
    }
    q.timers.push_back(Timer{hwnd, id, period, due});
    ws.signal(q);
    return id;
}

bool kill_timer(Hwnd hwnd, uintptr_t id) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    ThreadQueue& q = ws.own_queue();
    return std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) >
           0;
}

bool invalidate_rect(Hwnd hwnd, const Rect* rect) {
    WindowSystem& ws = WindowSystem::get();
    InputSource* source = nullptr;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.window(hwnd);
        if (!w) return false;
        const Rect whole(0, 0, w->rect.width, w->rect.height);
        // Clipped to the client size; an empty result changes nothing but still reports success.
        const Rect area = rect ? rect->intersect(whole) : whole;
        if (area.empty()) return true;
        w->invalid = w->invalid ? w->invalid->unite(area) : area;
        if (ThreadQueue* q = ws.queue(w->thread)) source = ws.signal(*q);
    }
    if (source) source->wake();
    return true;
}

// A rectangle covering only part of the invalid area leaves all of it, so WM_PAINT keeps coming
// until the rest is validated.
bool validate_rect(Hwnd hwnd, const Rect* rect) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    WindowRecord* w = ws.window(hwnd);
    if (!w) return false;
    // The invalid area is kept as one rectangle: it goes when the validated part covers it.
    if (!rect || (w->invalid && rect->intersect(*w->invalid) == *w->invalid)) w->invalid.reset();
    return true;
}

bool get_update_rect(Hwnd hwnd, Rect& out) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    WindowRecord* w = ws.window(hwnd);
    if (!w || !w->invalid) return false;
    out = *w->invalid;
    return true;
}

Rect begin_paint(Hwnd hwnd) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    WindowRecord* w = ws.window(hwnd);
    // Takes the invalid area and clears it in one step, which stops WM_PAINT; an empty Rect when
    // nothing was invalid.
    if (!w || !w->invalid) return {};
    const Rect area = *w->invalid;
    w->invalid.reset();
    return area;
}

void update_window(Hwnd hwnd) {
    WindowSystem& ws = WindowSystem::get();
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.window(hwnd);
        // The lock is released before sending, since send_message takes it again.
        if (!w || !paintable(*w)) return;
    }
    send_message(hwnd, WM_PAINT, 0, 0);
}

void set_input_source(InputSource* source) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    ws.own_queue().source = source;
}

InputSource* get_input_source() {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    return ws.own_queue().source;
}

}  // namespace host
