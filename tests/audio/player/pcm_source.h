#pragma once
// A synthetic PCM producer for player and filter tests: serves its segments in
// order, at most n frames per pull, never across a segment boundary (a new
// segment may change the format), then empty blocks.
#include <algorithm>
#include <mutex>
#include <vector>

#include "audio/flow/data_flow.h"

class PcmSource : public audio::OutputPort {
public:
    struct Segment {
        int32_t channels;
        int32_t bits;
        int32_t rate;
        std::vector<uint8_t> bytes;
    };

    void add(Segment s) { segments_.push_back(std::move(s)); }

    audio::Block pull(int32_t n) override {
        std::lock_guard guard(lock_);
        ++pulls_;
        while (segment_ < segments_.size() && offset_ == segments_[segment_].bytes.size()) {
            ++segment_;
            offset_ = 0;
        }
        if (segment_ == segments_.size()) return {};
        const Segment& s = segments_[segment_];
        const size_t frame = size_t(s.channels) * size_t(s.bits / 8);
        const size_t take = std::min(size_t(n) * frame, s.bytes.size() - offset_);
        audio::Block b{audio::Buffer(s.bytes.data() + offset_, take), s.channels, s.bits, s.rate};
        offset_ += take;
        return b;
    }
    // Bytes of the current segment already served (the "reader position").
    size_t served() const {
        std::lock_guard guard(lock_);
        return offset_;
    }
    int pulls() const {
        std::lock_guard guard(lock_);
        return pulls_;
    }

private:
    mutable std::mutex lock_;
    std::vector<Segment> segments_;
    size_t segment_ = 0;
    size_t offset_ = 0;
    int pulls_ = 0;
};

// n frames of 16-bit samples, each frame's samples set by f(frame, channel).
template <class F>
std::vector<uint8_t> pcm16(int64_t n, int channels, F f) {
    std::vector<uint8_t> v;
    v.reserve(size_t(n * channels * 2));
    for (int64_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) {
            const auto s = static_cast<uint16_t>(f(i, c));
            v.push_back(uint8_t(s & 0xFF));
            v.push_back(uint8_t(s >> 8));
        }
    return v;
}

inline int16_t sample16(const std::vector<uint8_t>& v, size_t i) {
    return static_cast<int16_t>(v[2 * i] | v[2 * i + 1] << 8);
}
