#pragma once
// Message queues: one per thread.
//
// Posted messages are delivered in order. A message sent to a window of another
// thread waits until that thread handles it inside its own get or peek; while a
// sender waits, messages sent to its own thread are still handled, so two
// threads sending to each other do not dead-lock. WM_TIMER and WM_PAINT are not
// queued: they are produced when a window's timer is due or it has an invalid
// area, and only when no posted message (of the filter) waits, so input never
// starves behind repaints and timers coalesce.
//
// Retrieval order: sent messages (handled, never returned), posted messages,
// WM_QUIT, WM_PAINT, WM_TIMER. A filter names one window (kNoWindow: every
// window and thread message of the thread) and a range of message numbers (0, 0:
// all); WM_QUIT passes only a filter without a window whose range holds it.
#include <cstdint>

#include "host/gfx/geometry.h"
#include "host/window/message.h"

namespace host {

ThreadId current_thread_id();
// Makes sure the calling thread has a queue (threads started through host
// threads have one from the start; any other gets it on first use of a window
// or message call here).
void ensure_message_queue();
bool has_message_queue(ThreadId thread);

// Posts to the window's thread; kNoWindow posts a thread message to the caller.
// False for an invalid window.
bool post_message(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam);
// False when the thread has no queue (it has ended or never had one).
bool post_thread_message(ThreadId thread, uint32_t message, WParam wparam, LParam lparam);
// Posts to the window's thread so that it is the next message taken there
// (a character made from a key must come before the input after it).
bool post_message_next(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam);
// Calls the window procedure and returns its result: directly on the window's
// own thread, otherwise through the owner's queue, waiting for it. 0 when the
// window is invalid or goes away before it is handled.
LResult send_message(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam);
// Sets the thread's quit flag: WM_QUIT (wparam = code) comes once the posted
// messages are gone.
void post_quit_message(int exit_code);

// Waits for a message of the filter; false when it is WM_QUIT.
bool get_message(Message& out, Hwnd filter = kNoWindow, uint32_t first = 0, uint32_t last = 0);
enum PeekFlags : uint32_t { PM_NOREMOVE = 0, PM_REMOVE = 1 };
// The next message of the filter without waiting, taken out when PM_REMOVE.
bool peek_message(Message& out, Hwnd filter, uint32_t first, uint32_t last, uint32_t flags);
// Waits until a message is ready for the caller (or timeout_ms passes; -1 waits
// without limit); handles sent messages meanwhile. True when one is ready.
bool wait_message(int timeout_ms = -1);
// True when the calling thread has nothing to do now: nothing posted, no
// quit, no sent message waiting, no window to paint and no timer due.
bool thread_idle();
// Calls the message's window procedure; 0 for a thread message or a window that is gone.
LResult dispatch_message(const Message& message);
// The answer for messages a window procedure does not handle: WM_CLOSE destroys
// the window, WM_PAINT validates it, WM_SETTEXT sets the title, WM_ERASEBKGND
// answers 1, everything else 0.
LResult def_window_proc(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam);

// Window timers: WM_TIMER (wparam = id) every period_ms (at least 1) from now,
// for a window of the calling thread. Setting an existing id restarts it.
// Returns the id, or 0 for another thread's or an invalid window.
uintptr_t set_timer(Hwnd hwnd, uintptr_t id, uint32_t period_ms);
bool kill_timer(Hwnd hwnd, uintptr_t id);

// Painting: an invalid area makes WM_PAINT; begin_paint hands it out and
// validates the window. A null rect means the whole window.
bool invalidate_rect(Hwnd hwnd, const Rect* rect);
bool validate_rect(Hwnd hwnd, const Rect* rect);
bool get_update_rect(Hwnd hwnd, Rect& out);
Rect begin_paint(Hwnd hwnd);
// Sends WM_PAINT at once when the window has an invalid area.
void update_window(Hwnd hwnd);

}  // namespace host
