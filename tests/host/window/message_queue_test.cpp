/*
 * Exercises the per-thread message queue: posting, filtered peeking, paint and timer messages made
 * on demand, blocking get_message bounded by timers, cross-thread sends that can be answered by a
 * send back, thread messages, quit, and an input source that the queue waits in and that posts
 * wake. Each test drains what earlier tests left on this thread and records window procedure calls
 * through RecordingWindows. Timing checks use wide bounds to tolerate scheduling.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/core/tick_count.h"
#include "host/threads/event.h"
#include "host/threads/native_thread.h"
#include "host/window/input_source.h"
#include "window_fixture.h"

using namespace host;
using namespace std::chrono_literals;

class MessageQueue : public testing::Test {
protected:
    void SetUp() override {
        // Drains messages an earlier test left on this thread and forgets recorded calls.
        pump();
        RecordingWindows::clear();
    }
    RecordingWindows windows;
};

TEST_F(MessageQueue, PostedMessagesComeInOrderAndFiltersPickThem) {
    Hwnd a = windows.create(kNoWindow, 0), b = windows.create(kNoWindow, 0);
    for (WParam i = 0; i < 3; ++i) post_message(a, WM_USER + 10 + static_cast<uint32_t>(i), i, 0);
    post_message(b, WM_USER + 20, 0, 0);
    post_message(kNoWindow, WM_USER + 30, 0, 0);  // a thread message

    Message m;
    // PM_NOREMOVE leaves the message queued; the window filter picks b's message although a's were
    // posted earlier.
    EXPECT_TRUE(peek_message(m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 20u);
    // The range filter removes WM_USER+11 from the middle of a's messages.
    EXPECT_TRUE(peek_message(m, kNoWindow, WM_USER + 11, WM_USER + 12, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 11u);
    EXPECT_FALSE(peek_message(m, kNoWindow, WM_USER + 40, WM_USER + 50, PM_REMOVE));

    std::vector<uint32_t> order;
    while (peek_message(m, kNoWindow, 0, 0, PM_REMOVE)) order.push_back(m.message);
    EXPECT_EQ(order,
              (std::vector<uint32_t>{WM_USER + 10, WM_USER + 12, WM_USER + 20, WM_USER + 30}));
    destroy_window(a);
    destroy_window(b);
}

TEST_F(MessageQueue, PaintAndTimerOnlyWhenNoPostedMessageWaits) {
    Hwnd w = windows.create();
    // A 1 ms timer, already due before the two posts.
    set_timer(w, 7, 1);
    std::this_thread::sleep_for(5ms);
    post_message(w, WM_USER + 1, 0, 0);
    post_message(w, WM_USER + 2, 0, 0);

    Message m;
    std::vector<uint32_t> order;
    // Capped at 4 so a WM_PAINT that keeps coming back cannot loop forever.
    for (int i = 0; i < 4 && peek_message(m, kNoWindow, 0, 0, PM_REMOVE); ++i) {
        order.push_back(m.message);
        // begin_paint validates the window; otherwise WM_PAINT would be returned again.
        if (m.message == WM_PAINT) begin_paint(w);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
    EXPECT_FALSE(peek_message(m, kNoWindow, WM_PAINT, WM_PAINT, PM_REMOVE));  // validated

    // A timer is not queued: however long nobody asks, one WM_TIMER comes.
    std::this_thread::sleep_for(20ms);
    int timers = 0;
    while (peek_message(m, w, WM_TIMER, WM_TIMER, PM_REMOVE)) ++timers;
    EXPECT_EQ(timers, 1);
    EXPECT_TRUE(kill_timer(w, 7));
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(peek_message(m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
    destroy_window(w);
}

TEST_F(MessageQueue, GetWaitsForTheEarliestTimer) {
    Hwnd w = windows.create(kNoWindow, 0);
    set_timer(w, 1, 1000);
    // Timers of 1000 ms and 60 ms: get_message must wake for id 2 at about 60 ms; 55 and 900 allow
    // a coarse clock and show the 1 s timer was not awaited.
    set_timer(w, 2, 60);
    const uint64_t start = monotonic_ms();
    Message m;
    ASSERT_TRUE(get_message(m));
    const uint64_t waited = monotonic_ms() - start;
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wparam, 2u);
    EXPECT_GE(waited, 55u);
    EXPECT_LT(waited, 900u);
    destroy_window(w);
}

TEST_F(MessageQueue, SendAcrossThreadsWaitsForTheOwnerAndMayBeAnsweredWithASendBack) {
    Event created(true);
    Hwnd worker_window = kNoWindow;
    // The worker creates the window, so sends to it run on the worker's thread.
    auto worker = NativeThread::start([&] {
        worker_window = windows.create(kNoWindow, 0);
        created.set();
        Message m;
        while (get_message(m)) dispatch_message(m);
    });
    ASSERT_TRUE(created.wait(5000));
    RecordingWindows::answer = 100;
    EXPECT_EQ(send_message(worker_window, WM_USER + 1, 5, 0), 105);
    EXPECT_EQ(RecordingWindows::seen().back().hwnd, worker_window);

    // The worker sends back to a window of ours while we wait for it.
    static Hwnd mine;
    mine = windows.create(kNoWindow, 0);
    struct Back {
        static LResult proc(Hwnd h, uint32_t m, WParam w, LParam l) {
            // The worker sends to our window while this thread is blocked in send_message; the
            // outer send can return only if the blocked sender handles that incoming send.
            if (m == WM_USER + 2) return send_message(mine, WM_USER + 1, 1, 0) + 1000;
            return def_window_proc(h, m, w, l);
        }
    };
    WindowProc old = set_window_proc(worker_window, &Back::proc);
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(send_message(worker_window, WM_USER + 2, 0, 0), 1101);

    EXPECT_TRUE(post_thread_message(worker->id(), WM_QUIT, 0, 0));
    EXPECT_TRUE(worker->wait(5000));
    // A thread's windows go when it ends: a send to one then returns 0 and a post to the ended
    // thread fails.
    EXPECT_FALSE(is_window(worker_window));  // went with its thread
    EXPECT_EQ(send_message(worker_window, WM_USER + 1, 0, 0), 0);
    EXPECT_FALSE(post_thread_message(worker->id(), WM_USER, 0, 0));
    destroy_window(mine);
}

TEST_F(MessageQueue, ThreadMessagesReachAThreadRightAfterItsStart) {
    std::vector<WParam> got;
    auto player = NativeThread::start([&] {
        Message m;
        while (get_message(m))
            if (is_null(m.hwnd)) got.push_back(m.wparam);
    });
    ASSERT_TRUE(player);
    // Posted right after start, possibly before the thread's loop runs; all three must arrive, in
    // order.
    for (WParam i = 1; i <= 3; ++i) EXPECT_TRUE(post_thread_message(player->id(), 0x3BD, i, 0));
    post_thread_message(player->id(), WM_QUIT, 0, 0);
    ASSERT_TRUE(player->wait(5000));
    EXPECT_EQ(got, (std::vector<WParam>{1, 2, 3}));
}

TEST_F(MessageQueue, QuitComesAfterThePostedMessages) {
    post_message(kNoWindow, WM_USER, 0, 0);
    // get_message returns the earlier post first, then false with the exit code in wparam.
    post_quit_message(4);
    Message m;
    EXPECT_TRUE(get_message(m));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_FALSE(get_message(m));
    EXPECT_EQ(m.wparam, 4u);
}

// A display backend stand-in: real code path of the hook, input made by the test.
class ScriptedInput : public InputSource {
public:
    Hwnd target = kNoWindow;
    // Atomic because wake is called from the poster thread while the queue's thread waits.
    std::atomic<int> waits{0}, wakes{0};
    std::vector<int> timeouts;
    // Called by the queue when it waits; a zero timeout is a poll and is not recorded.
    void wait_input(int timeout_ms) override {
        ++waits;
        if (timeout_ms != 0) timeouts.push_back(timeout_ms);
        // The click is injected once, from inside the wait, as a display backend would deliver
        // input.
        if (pending_click.exchange(false))
            post_message(target, WM_LBUTTONDOWN, 1, make_lparam(3, 4));
        // Blocks until wake sets the event or the timeout passes.
        if (timeout_ms != 0) wake_event.wait(timeout_ms);
    }
    void wake() override {
        ++wakes;
        wake_event.set();
    }
    std::atomic<bool> pending_click{false};
    Event wake_event{false};
};

TEST_F(MessageQueue, InputSourceFeedsTheQueueAndIsWokenByPosts) {
    ScriptedInput input;
    input.target = windows.create(kNoWindow, 0);
    set_input_source(&input);
    // The click can only arrive through wait_input, since nothing is posted.
    input.pending_click = true;
    Message m;
    ASSERT_TRUE(get_message(m));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    // make_lparam(3, 4) puts 3 in the low word and 4 in the high word.
    EXPECT_EQ(high_word(m.lparam), 4);

    // The 2000 ms timer is the only deadline, so it bounds the timeout given to wait_input.
    set_timer(input.target, 1, 2000);  // the wait is bounded by it
    auto poster = std::thread([&] {
        std::this_thread::sleep_for(30ms);
        post_message(input.target, WM_USER + 3, 0, 0);
    });
    const uint64_t start = monotonic_ms();
    ASSERT_TRUE(get_message(m));
    EXPECT_EQ(m.message, WM_USER + 3);
    // The post from the other thread calls wake, ending the wait after about 30 ms instead of 2 s.
    EXPECT_LT(monotonic_ms() - start, 1500u);  // woken, not waiting for the timer
    ASSERT_FALSE(input.timeouts.empty());
    EXPECT_LE(input.timeouts.back(), 2000);
    EXPECT_GE(input.wakes.load(), 1);
    poster.join();
    set_input_source(nullptr);
    destroy_window(input.target);
}
