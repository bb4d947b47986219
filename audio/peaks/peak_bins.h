#pragma once
// PeakBins: gathers 16-bit mono samples into min/max pairs. Sample s (counted
// from the song's second 0) falls into pair s * num / den, so a scale of
// 100 / rate gives 100 pairs a second at any rate, and 1 / n gives pairs of
// exactly n samples. Bins may start anywhere in the song, so two workers can
// each fill a part and merge them.
#include <cstdint>
#include <vector>

#include "audio/peaks/peak_track.h"

namespace audio {

struct PeakScale {
    int64_t num = 100;
    int64_t den = 44100;

    // `pairs_per_second` pairs a second; with whole_samples, pairs of exactly
    // rate / pairs_per_second samples (at least one), as waveform files want.
    static PeakScale of(int32_t rate, int32_t pairs_per_second, bool whole_samples);
    int64_t pair_of(int64_t sample) const { return sample * num / den; }
    // Pairs that `samples` samples fill (the last one perhaps in part).
    int64_t pairs_for(int64_t samples) const { return samples <= 0 ? 0 : pair_of(samples - 1) + 1; }
    double pairs_per_second(int32_t rate) const { return double(rate) * num / den; }
    bool operator==(const PeakScale&) const = default;
};

// The 16-bit extremes of one pair; a pair no sample reached reads as empty.
struct PeakRange {
    int16_t min = INT16_MAX;
    int16_t max = INT16_MIN;
    bool empty() const { return min > max; }
    void add(int16_t v) {
        if (v < min) min = v;
        if (v > max) max = v;
    }
    void merge(const PeakRange& o) {
        if (o.min < min) min = o.min;
        if (o.max > max) max = o.max;
    }
    // The upper byte of each (an empty pair gives 0, 0).
    PeakPair to_pair() const;
};

class PeakBins {
public:
    // Bins whose next sample is `first_sample` of the song (negative samples,
    // such as an encoder's delay, are dropped) and that end before
    // `end_sample` (later samples are dropped; -1: no end).
    PeakBins(PeakScale scale, int64_t first_sample, int64_t end_sample = -1);

    void add(const int16_t* mono, int64_t count);
    // Fixed-point samples with `fraction_bits` fractional bits (1.0 is full
    // scale), clipped and cut to 16 bits as a decoder's output would be.
    void add_fixed(const int32_t* mono, int64_t count, int fraction_bits);
    // Floating-point samples (1.0 is full scale), rounded and clipped to 16
    // bits as a decoder's 16-bit output would be.
    void add_float(const float* mono, int64_t count);
    // Moves on by `count` samples that are not there (a frame that could not
    // be decoded): their pairs keep what they have.
    void skip(int64_t count) { next_ += count; }
    int64_t next_sample() const { return next_; }
    // The song's pair index of ranges()[0].
    int64_t first_pair() const { return first_pair_; }
    // Pairs from first_pair() on that no later sample can change.
    int64_t settled() const;
    const std::vector<PeakRange>& ranges() const { return ranges_; }

private:
    template <class Sample, class ToInt16>
    void add_run(const Sample* mono, int64_t count, ToInt16 to_int16);

    PeakScale scale_;
    int64_t next_;
    int64_t end_;
    int64_t first_pair_;
    std::vector<PeakRange> ranges_;
};

// Mixes interleaved 16-bit samples of `channels` channels to mono (the floor
// of their mean); `frames` frames from `in` to `out`.
void mix_to_mono(const int16_t* in, int32_t channels, int64_t frames, int16_t* out);

}  // namespace audio
