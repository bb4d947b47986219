/*
 * Checks platform::Thread and platform::Event: start runs run() on a new thread, only one at a
 * time, and clears the stop flag that the body polls through stop_requested(). wait_for_end
 * returns once the body has finished. A thread can be sent messages as soon as start returns.
 * Event is either manual, staying set until reset, or automatic, cleared by the wait it releases.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/window/message_queue.h"
#include "platform/scheduler/event.h"
#include "platform/scheduler/thread.h"

using namespace std::chrono_literals;

namespace {

class Worker : public platform::Thread {
public:
    // Manual reset: it stays set across loops until the test resets it before the second start.
    platform::Event started{true};
    std::atomic<int> loops{0};
    // Set by the body itself, so it can be compared with the id start gave.
    std::atomic<host::ThreadId> ran_on{0};

protected:
    void run() override {
        ran_on = host::current_thread_id();
        do {
            ++loops;
            started.set();
            std::this_thread::sleep_for(1ms);
        } while (!stop_requested());
    }
};

}  // namespace

TEST(Thread, RunsUntilAskedToStop) {
    Worker worker;
    EXPECT_FALSE(worker.is_running());
    worker.wait_for_end();  // nothing running: returns at once
    ASSERT_TRUE(worker.start());
    EXPECT_TRUE(worker.is_running());
    EXPECT_FALSE(worker.start());  // one at a time
    worker.set_priority(7);        // clamped to highest; never fails
    // Waits up to five seconds for the body's first loop.
    ASSERT_TRUE(worker.started.wait(5000));
    EXPECT_EQ(worker.ran_on.load(), worker.id());
    worker.request_stop();
    EXPECT_TRUE(worker.stop_requested());
    worker.wait_for_end();
    EXPECT_FALSE(worker.is_running());
    EXPECT_GT(worker.loops.load(), 0);

    // It can run again; the stop flag is cleared by start.
    worker.started.reset();
    ASSERT_TRUE(worker.start());
    EXPECT_FALSE(worker.stop_requested());
    ASSERT_TRUE(worker.started.wait(5000));
    worker.request_stop();
    worker.wait_for_end();
}

TEST(Thread, AcceptsThreadMessagesAtOnce) {
    class Player : public platform::Thread {
    public:
        std::vector<uint32_t> got;

    protected:
        void run() override {
            host::Message m;
            while (host::get_message(m)) got.push_back(m.message);
        }
    } player;
    ASSERT_TRUE(player.start());
    // Posted right after start, possibly before run has called get_message, and still delivered.
    host::post_thread_message(player.id(), 0x3BB, 0, 0);
    host::post_thread_message(player.id(), 0x3BD, 0, 0);
    host::post_thread_message(player.id(), 0x12, 0, 0);  // WM_QUIT
    player.wait_for_end();
    // get_message returns false on the quit message, so it is not recorded.
    EXPECT_EQ(player.got, (std::vector<uint32_t>{0x3BB, 0x3BD}));
}

TEST(Event, ManualAndAutomatic) {
    platform::Event manual(true), automatic(false);
    manual.set();
    // A manual event stays set after a wait.
    EXPECT_TRUE(manual.wait(0));
    EXPECT_TRUE(manual.wait(0));
    manual.reset();
    EXPECT_FALSE(manual.wait(0));
    automatic.set();
    // The wait consumes the automatic event's set, so the next wait times out.
    automatic.wait();
    EXPECT_FALSE(automatic.wait(0));
}
