#pragma once
// Inside the window system: the state shared by window.cpp and
// message_queue.cpp, all of it guarded by one lock. Window procedures and input
// sources are always called with the lock released.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/gfx/geometry.h"
#include "host/window/input_source.h"
#include "host/window/message.h"

namespace host::detail {

struct WindowRecord {
    Hwnd hwnd;
    ThreadId thread;
    std::u16string class_name;
    WindowProc proc;
    std::u16string title;
    Hwnd parent;
    uint32_t style;
    uint32_t ex_style;
    Rect rect;
    uint32_t class_style = 0;
    void* data = nullptr;
    std::optional<Rect> invalid;  // area that still needs painting
    bool destroying = false;
};

// A message sent to another thread, answered by it.
struct SentMessage {
    Message message;
    ThreadId sender;
    bool done = false;
    LResult result = 0;
    // Called on the handling thread with the result as soon as the procedure
    // returns (so an answer to another process leaves before anything else).
    std::function<void(LResult)> reply;
};

struct Timer {
    Hwnd hwnd;
    uintptr_t id;
    uint32_t period_ms;
    uint64_t due_ms;
};

struct ThreadQueue {
    ThreadId thread;
    std::deque<Message> posted;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    std::vector<Timer> timers;
    bool quit = false;
    int quit_code = 0;
    uint64_t signals = 0;  // bumped on every change a waiter should see
    std::condition_variable changed;
    InputSource* source = nullptr;
    Hwnd focus = kNoWindow;
    Hwnd capture = kNoWindow;
};

struct ClassRecord {
    std::u16string name;
    uint32_t style;
    WindowProc proc;
};

struct WindowSystem {
    std::mutex lock;
    std::map<uint32_t, WindowRecord> windows;       // by handle: oldest first
    std::map<std::u16string, ClassRecord> classes;  // by lower-case name
    std::map<ThreadId, std::shared_ptr<ThreadQueue>> queues;
    uint32_t next_handle = 0x100;
    Hwnd foreground = kNoWindow;
    Size screen{480, 640};
    std::vector<Hwnd> z_order;    // top-level windows, bottom first
    uint64_t layout_changes = 0;  // see window_layout_generation()

    static WindowSystem& get();

    WindowRecord* window(Hwnd hwnd);
    ThreadQueue* queue(ThreadId thread);
    // The caller's queue, made when missing.
    ThreadQueue& own_queue();
    // Notes a change of what the screen shows (lock held); wakes the
    // window's thread, whose display composes when it is next idle.
    void layout_changed();
    // Wakes a queue's waiter (lock held); returns the source to wake after unlocking.
    InputSource* signal(ThreadQueue& q);
};

// Gives the thread (started by host threads) its id and queue before it runs.
ThreadId allocate_thread_id();
void create_queue(ThreadId thread);
// Binds the calling thread to an id made by allocate_thread_id.
void adopt_thread_id(ThreadId thread);
// Ends the calling thread's part in the window system: its windows go (no
// messages are sent any more), waiting senders get 0, the queue goes.
void release_current_thread();

// send_message with a reply function (see SentMessage::reply); 0 and no reply
// call when the window is invalid.
LResult send_message_replying(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam,
                              const std::function<void(LResult)>& reply);

// Sends a message to a window of the calling thread directly.
LResult call_window_proc(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam);

}  // namespace host::detail
