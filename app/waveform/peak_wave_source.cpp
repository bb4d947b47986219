/*
 * Keeps a private copy of a PeakTrack's pairs for drawing. update() takes a whole snapshot when
 * nothing has been copied yet or the track's generation moved; otherwise it appends only the pairs
 * filled since the last call. After each copy it reads the track's generation again and tries once
 * more, up to three attempts in all, when that generation changed meanwhile. Its own generation_
 * rises only when earlier columns stop being valid (a new snapshot or a new expected length), so
 * the view redraws everything then; plain appends leave it alone.
 */
#include "app/waveform/peak_wave_source.h"

#include <algorithm>

namespace app {

bool PeakWaveSource::update() {
    // A consistent copy: the generation read before and after the copy agree.
    bool whole = generation_ == 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::uint32_t generation = track_.generation();
        const std::int64_t expected = track_.expected_pairs();
        if (whole || generation != track_generation_) {
            std::vector<audio::PeakPair> pairs = track_.snapshot();
            if (track_.generation() != generation) continue;
            pairs_ = std::move(pairs);
            track_generation_ = generation;
            expected_ = expected;
            ++generation_;
            return true;
        }
        const std::int64_t have = static_cast<std::int64_t>(pairs_.size());
        const std::int64_t filled = track_.filled();
        // Nothing new and the same expected length: the copy is unchanged, so false.
        if (filled <= have && expected == expected_) return false;
        if (filled > have) {
            pairs_.resize(static_cast<std::size_t>(filled));
            const std::int64_t copied = track_.copy(have, filled - have, pairs_.data() + have);
            // Shrunk back to what copy() actually gave, which can be fewer pairs than were asked
            // for.
            pairs_.resize(static_cast<std::size_t>(have + copied));
            if (track_.generation() != generation) {
                whole = true;  // replaced meanwhile: copy it all again
                continue;
            }
        }
        if (expected != expected_) {
            // A length that changes moves every column: draw them all again.
            expected_ = expected;
            ++generation_;
        }
        return true;
    }
    return false;
}

bool PeakWaveSource::settled() const {
    return track_.complete() && track_.generation() == track_generation_ &&
           track_.filled() == static_cast<std::int64_t>(pairs_.size());
}

std::int64_t PeakWaveSource::length() const {
    return std::max(expected_, static_cast<std::int64_t>(pairs_.size()));
}

bool PeakWaveSource::span(std::int64_t first, std::int64_t last, skinner::WaveSpan& out) const {
    first = std::max<std::int64_t>(first, 0);
    // The range is clipped to the pairs held: first -3 and last 10 with 6 pairs become 0 and 6,
    // and an empty range gives false.
    last = std::min<std::int64_t>(last, static_cast<std::int64_t>(pairs_.size()));
    if (first >= last) return false;
    std::int8_t low = pairs_[first].min, high = pairs_[first].max;
    for (std::int64_t i = first + 1; i < last; ++i) {
        low = std::min(low, pairs_[i].min);
        high = std::max(high, pairs_[i].max);
    }
    out = {low, high};
    return true;
}

}  // namespace app
