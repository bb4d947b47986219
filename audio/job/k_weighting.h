#pragma once
// KWeighting: the loudness measure's weighting of one channel (a shelf that
// lifts what lies above about 1.7 kHz by 4 dB, then a high-pass at about
// 38 Hz, both worked out for the rate from their analogue prototypes) and
// the mean square of what it weights, the energy loudness is made of.
// LoudnessSink measures with it what libebur128 measures (the same filter
// and the same gating, to well within 0.01 LU), at a third of its cost.
//
// Samples are floats, full scale +-1; one filter per stream, one thread.
#include <cstdint>
#include <vector>

namespace audio {

class KWeighting {
public:
    explicit KWeighting(int32_t rate);

    // Weights n samples and returns the sum of their squares.
    double energy(const float* samples, int64_t n);

    // Integrated loudness (LUFS) of a signal from its 100 ms segments'
    // weighted mean squares: 400 ms blocks every 100 ms, gated at -70 LUFS
    // and then 10 LU below the mean of what passed. Minus infinity when
    // nothing passes.
    static double gated_loudness(const std::vector<double>& segment_energies);
    // The integrated loudness of a whole signal at `rate`.
    static double loudness_of(const float* samples, int64_t n, int32_t rate);

private:
    // Two second-order sections, each b0 b1 b2 a1 a2, and their state.
    double shelf_[5] = {}, high_pass_[5] = {};
    double s1_[2] = {}, s2_[2] = {};
};

}  // namespace audio
