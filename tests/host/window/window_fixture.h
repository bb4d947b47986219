/*
 * Gives the window tests a window class whose procedure records every message into one
 * process-wide log before handling it. The procedure answers WM_USER + 1 with answer plus wparam
 * and passes every other message to the default procedure. Tests read the log through seen() or
 * messages(), empty it with clear(), and call pump() to handle all queued messages without
 * blocking.
 */
#pragma once
// A window class whose procedure records what it sees, for the window tests.
#include <atomic>
#include <mutex>
#include <vector>

#include "host/window/message_queue.h"
#include "host/window/window.h"

// One log entry; lparam is not kept.
struct Seen {
    host::Hwnd hwnd;
    uint32_t message;
    host::WParam wparam;
};

class RecordingWindows {
public:
    RecordingWindows() { host::register_class({u"Recording", 0, &RecordingWindows::proc}); }

    host::Hwnd create(host::Hwnd parent = host::kNoWindow, uint32_t style = host::WS_VISIBLE,
                      std::u16string title = u"") {
        host::WindowCreate c;
        c.class_name = u"recording";  // class names ignore case
        c.title = std::move(title);
        c.style = style;
        // Every window made here starts at the origin with size 100 by 50.
        c.rect = host::Rect(0, 0, 100, 50);
        c.parent = parent;
        return host::create_window(c);
    }

    static std::vector<Seen> seen() {
        std::lock_guard g(lock());
        // Returns a copy, so the caller iterates without holding the lock.
        return log();
    }
    static void clear() {
        std::lock_guard g(lock());
        log().clear();
    }
    static std::vector<uint32_t> messages() {
        std::vector<uint32_t> m;
        for (const Seen& s : seen()) m.push_back(s.message);
        return m;
    }
    // What WM_USER + 1 answers.
    static inline std::atomic<host::LResult> answer{0};

private:
    // A function-local static gives every instance the same mutex, created on first use.
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static std::vector<Seen>& log() {
        static std::vector<Seen> l;
        return l;
    }
    static host::LResult proc(host::Hwnd h, uint32_t m, host::WParam w, host::LParam l) {
        {
            std::lock_guard g(lock());
            log().push_back({h, m, w});
        }
        if (m == host::WM_USER + 1) return answer + static_cast<host::LResult>(w);
        return host::def_window_proc(h, m, w, l);
    }
};

// Handles every message that is ready without waiting.
inline void pump() {
    host::Message m;
    while (host::peek_message(m, host::kNoWindow, 0, 0, host::PM_REMOVE)) {
        // WM_PAINT goes to begin_paint instead of being dispatched, so paints never reach the log.
        if (m.message == host::WM_PAINT) {
            host::begin_paint(m.hwnd);
            continue;
        }
        host::dispatch_message(m);
    }
}
