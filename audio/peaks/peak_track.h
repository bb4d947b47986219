#pragma once
// PeakTrack: the overview of a whole song as min/max pairs, one pair per slice
// of time (100 a second by default), each an 8-bit signed value of the mono
// mix (the 16-bit sample's upper byte). A waveform view draws from it.
//
// Threads: one writer (the analysis worker) and any number of readers (the
// user interface). Every call is safe from any thread; the readers' calls
// never wait longer than one copy of pairs under a short lock.
//
// How it fills:
//   - filled() pairs, counted from the song's start, are valid; the count
//     only grows (left to right) until the next generation.
//   - generation() changes whenever the pairs are replaced as a whole: a new
//     song, or the approximate overview (made at once from the MP3 frame
//     headers) replaced by the exact one. A view redraws everything when it
//     changes and otherwise only pairs beyond those it has drawn.
//   - exact() says the pairs come from the decoded samples; complete() that
//     the analysis ended (the pairs then stay as they are). A file whose
//     decoding fails midway completes with the pairs it got.
// To read a consistent picture: note generation(), copy(), and copy again
// when generation() has moved meanwhile.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace audio {

struct PeakPair {
    int8_t min = 0;
    int8_t max = 0;
    bool operator==(const PeakPair&) const = default;
};

class PeakTrack {
public:
    PeakTrack() = default;
    PeakTrack(const PeakTrack&) = delete;
    PeakTrack& operator=(const PeakTrack&) = delete;

    // Pairs per second of the song (0 before a song is known).
    double pairs_per_second() const { return pairs_per_second_.load(); }
    // Pairs the whole song should take, from its reader's duration; the exact
    // analysis may end a few pairs off.
    int64_t expected_pairs() const { return expected_.load(); }
    int64_t filled() const { return filled_.load(std::memory_order_acquire); }
    bool exact() const { return exact_.load(std::memory_order_acquire); }
    bool complete() const { return complete_.load(std::memory_order_acquire); }
    uint32_t generation() const { return generation_.load(std::memory_order_acquire); }

    // Copies up to `count` pairs from pair `first` to `out`; returns how many
    // were copied (none at or past filled()).
    int64_t copy(int64_t first, int64_t count, PeakPair* out) const;
    // All filled pairs.
    std::vector<PeakPair> snapshot() const;

    // Writer side (the analysis worker).
    // Empties the track for a new song: a new generation, nothing filled.
    void reset(double pairs_per_second, int64_t expected_pairs);
    // Adds pairs behind the filled ones.
    void append(const PeakPair* pairs, int64_t count);
    // Replaces every pair at once (a new generation).
    void replace(std::vector<PeakPair> pairs, bool exact);
    void set_expected(int64_t expected_pairs) { expected_.store(expected_pairs); }
    void set_exact() { exact_.store(true, std::memory_order_release); }
    void set_complete() { complete_.store(true, std::memory_order_release); }

private:
    mutable std::mutex lock_;
    std::vector<PeakPair> pairs_;
    std::atomic<double> pairs_per_second_{0};
    std::atomic<int64_t> expected_{0};
    std::atomic<int64_t> filled_{0};
    std::atomic<bool> exact_{false};
    std::atomic<bool> complete_{false};
    std::atomic<uint32_t> generation_{0};
};

}  // namespace audio
