#pragma once
// Routes the headless sound output into memory for a test: every chunk the
// device plays, with its format, in order. Unpaced (speed 0) devices play one
// whole buffer per chunk, so the chunks show the player's buffer sizes.
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/player/player_pcm.h"
#include "host/waveout/headless/headless_audio.h"

class PlayedAudio {
public:
    struct Chunk {
        host::WaveFormat format;
        std::vector<uint8_t> bytes;
    };

    explicit PlayedAudio(double speed = 0) {
        host::HeadlessAudio options;
        options.speed = speed;
        options.tap = [this](const host::WaveFormat& f, std::span<const uint8_t> b) {
            std::lock_guard guard(lock_);
            chunks_.push_back({f, {b.begin(), b.end()}});
        };
        host::set_headless_audio(options);
    }
    ~PlayedAudio() { host::reset_headless_audio(); }

    std::vector<Chunk> chunks() const {
        std::lock_guard guard(lock_);
        return chunks_;
    }
    // Every byte played, in order.
    std::vector<uint8_t> bytes() const {
        std::lock_guard guard(lock_);
        std::vector<uint8_t> all;
        for (const Chunk& c : chunks_) all.insert(all.end(), c.bytes.begin(), c.bytes.end());
        return all;
    }
    size_t size() const {
        std::lock_guard guard(lock_);
        size_t n = 0;
        for (const Chunk& c : chunks_) n += c.bytes.size();
        return n;
    }

private:
    mutable std::mutex lock_;
    std::vector<Chunk> chunks_;
};

// Polls until the player has finished; false after `limit`.
inline bool wait_finished(const audio::PlayerPcm& player,
                          std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!player.is_finished()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
