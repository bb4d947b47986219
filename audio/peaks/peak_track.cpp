/*
 * Holds the min/max pairs under one mutex and mirrors their count, rate and state in atomics that
 * readers can poll without the lock. The writer calls reset() for each song, then append() or
 * replace(), while readers copy() or snapshot() under the same lock.
 */
#include "audio/peaks/peak_track.h"

#include <algorithm>
#include <cstring>

namespace audio {

int64_t PeakTrack::copy(int64_t first, int64_t count, PeakPair* out) const {
    std::lock_guard guard(lock_);
    const auto size = static_cast<int64_t>(pairs_.size());
    // A negative start, a count of zero or less, or a start at or past the stored pairs copies
    // nothing; otherwise at most the pairs left from `first` are copied.
    if (first < 0 || count <= 0 || first >= size) return 0;
    const int64_t n = std::min(count, size - first);
    std::memcpy(out, pairs_.data() + first, static_cast<size_t>(n) * sizeof(PeakPair));
    return n;
}

std::vector<PeakPair> PeakTrack::snapshot() const {
    std::lock_guard guard(lock_);
    return pairs_;
}

void PeakTrack::reset(double pairs_per_second, int64_t expected_pairs) {
    std::lock_guard guard(lock_);
    // Room for the expected pairs, but never much on a header's word alone: a
    // damaged file may claim days; the pairs grow as they come anyway.
    std::vector<PeakPair>().swap(pairs_);
    // For example, 1000 expected pairs reserve 1016; a negative claim reserves none, and no claim
    // reserves more than 2^21 pairs.
    pairs_.reserve(static_cast<size_t>(std::clamp<int64_t>(expected_pairs + 16, 0, 1 << 21)));
    pairs_per_second_.store(pairs_per_second);
    expected_.store(expected_pairs);
    exact_.store(false);
    complete_.store(false);
    filled_.store(0, std::memory_order_release);
    // The generation moves last, after every other field has been reset.
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

void PeakTrack::append(const PeakPair* pairs, int64_t count) {
    if (count <= 0) return;
    std::lock_guard guard(lock_);
    pairs_.insert(pairs_.end(), pairs, pairs + count);
    filled_.store(static_cast<int64_t>(pairs_.size()), std::memory_order_release);
}

void PeakTrack::replace(std::vector<PeakPair> pairs, bool exact) {
    std::lock_guard guard(lock_);
    pairs_ = std::move(pairs);
    exact_.store(exact);
    filled_.store(static_cast<int64_t>(pairs_.size()), std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace audio
