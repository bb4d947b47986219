/*
 * Runs a bounded queue between the producer, which calls on_data() and finish(), and a worker
 * thread started by the constructor that sends each block on. One mutex and one condition variable
 * serve the waits on both sides.
 */
#include "audio/pipeline/block_hand_off.h"

namespace audio {

BlockHandOff::BlockHandOff(size_t capacity) : capacity_(capacity ? capacity : 1) {
    thread_ = std::thread([this] { run(); });
}

BlockHandOff::~BlockHandOff() {
    finish();
}

void BlockHandOff::on_data(const Block& block) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Once finishing, or with no thread, the block skips the queue and goes straight to the
        // sink below.
        if (thread_.joinable() && !finishing_) {
            changed_.wait(lock, [this] { return queue_.size() < capacity_; });
            queue_.push_back(block);
            changed_.notify_all();
            return;
        }
    }
    send(*this, block);
}

void BlockHandOff::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || finishing_; });
        if (queue_.empty()) return;  // finishing, and nothing left
        Block block = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();
        // The lock is dropped while sending, so the producer can queue blocks meanwhile.
        lock.unlock();
        send(*this, block);
        lock.lock();
    }
}

void BlockHandOff::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

}  // namespace audio
