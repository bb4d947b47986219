#pragma once
// BlockHandOff: a push-mode stage that runs the stages behind it on a thread
// of its own, so that a producer (reader, decoder, filter) and a consumer
// (encoder, writer) work at the same time on two cores.
//
// on_data() queues the block, waiting while `capacity` blocks are queued, and
// returns; the hand-off's thread sends the blocks on to its sink in the order
// they came, so the sink sees exactly what it would have seen directly. The
// hand-off is for push mode only: its pull() gives nothing.
//
// finish() waits until every queued block has been sent on and ends the
// thread; after it (or without a thread) blocks are sent on at once on the
// caller's thread. The destructor finishes. Work the sink did on the thread is
// visible to the caller once finish() has returned. on_data() and finish() are
// called by one producer thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "audio/flow/data_flow.h"

namespace audio {

class BlockHandOff : public DataSink, public OutputPort {
public:
    explicit BlockHandOff(size_t capacity = 8);
    ~BlockHandOff() override;

    void on_data(const Block& block) override;
    Block pull(int32_t) override { return Block{}; }

    void finish();

private:
    void run();

    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> queue_;
    bool finishing_ = false;
    std::thread thread_;
};

}  // namespace audio
