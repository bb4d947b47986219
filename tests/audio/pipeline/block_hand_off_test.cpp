#include "audio/pipeline/block_hand_off.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

audio::Block numbered(uint8_t n) {
    audio::Block b;
    b.data = audio::Buffer(&n, 1);
    b.channels = 1;
    b.bits_per_sample = 8;
    b.sample_rate = 8000;
    return b;
}

// Records what reaches it, and on which thread; can be held up to fill the queue.
struct Recorder : audio::DataSink {
    void on_data(const audio::Block& b) override {
        while (hold) std::this_thread::yield();
        seen.push_back(b.empty() ? -1 : b.data.data()[0]);
        threads.push_back(std::this_thread::get_id());
        ++count;
    }
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    std::atomic<bool> hold{false};
    std::atomic<int> count{0};
};

TEST(BlockHandOff, SendsEverythingInOrderOnItsOwnThread) {
    Recorder sink;
    {
        audio::BlockHandOff hand_off(3);
        audio::connect(hand_off, &sink);
        for (uint8_t i = 0; i < 100; ++i) hand_off.on_data(i == 50 ? audio::Block{} : numbered(i));
        hand_off.finish();
        ASSERT_EQ(sink.seen.size(), 100u);  // all of it, once finish() returned
        for (int i = 0; i < 100; ++i) EXPECT_EQ(sink.seen[i], i == 50 ? -1 : i);
        EXPECT_NE(sink.threads.front(), std::this_thread::get_id());
        // After finish(), blocks go on at once on the caller's thread.
        hand_off.on_data(numbered(200));
        EXPECT_EQ(sink.seen.back(), 200);
        EXPECT_EQ(sink.threads.back(), std::this_thread::get_id());
    }
}

TEST(BlockHandOff, WaitsWhileTheQueueIsFull) {
    Recorder sink;
    audio::BlockHandOff hand_off(2);
    audio::connect(hand_off, &sink);
    sink.hold = true;
    std::atomic<int> queued{0};
    std::thread producer([&] {
        for (uint8_t i = 0; i < 6; ++i) {
            hand_off.on_data(numbered(i));
            ++queued;
        }
    });
    // One block is with the held sink and two wait in the queue; the fourth waits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (queued.load() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(queued.load(), 3);
    sink.hold = false;
    producer.join();
    hand_off.finish();
    EXPECT_EQ(sink.count.load(), 6);
}

TEST(BlockHandOff, DestructionDeliversWhatIsQueued) {
    Recorder sink;
    {
        audio::BlockHandOff hand_off;
        audio::connect(hand_off, &sink);
        for (uint8_t i = 0; i < 5; ++i) hand_off.on_data(numbered(i));
    }
    EXPECT_EQ(sink.seen, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
