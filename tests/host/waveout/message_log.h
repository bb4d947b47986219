#pragma once
// Collects what a WaveOut reports, for tests that drive a device directly.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host/waveout/wave_out.h"

struct DeviceMessage {
    uint32_t message;
    uintptr_t handle;
    intptr_t header;
};

class MessageLog {
public:
    host::WaveOut::Notify notify() {
        return [this](uint32_t m, uintptr_t w, intptr_t l) {
            std::lock_guard guard(lock_);
            messages_.push_back({m, w, l});
            changed_.notify_all();
        };
    }
    // Waits until `count` messages have arrived (at most `limit`); returns them all.
    std::vector<DeviceMessage> wait_for(
        size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock guard(lock_);
        changed_.wait_for(guard, limit, [&] { return messages_.size() >= count; });
        return messages_;
    }
    std::vector<DeviceMessage> now() {
        std::lock_guard guard(lock_);
        return messages_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<DeviceMessage> messages_;
};
