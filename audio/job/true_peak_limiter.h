#pragma once
// TruePeakLimiter: keeps a mono signal's true peak (its level between the
// samples too, as a decoder or a sound card reconstructs it) at or below a
// ceiling, with as little audible trace as it can.
//
// Peaks are found on a 4x oversampled copy (12-tap windowed-sinc phases), so
// the inter-sample overshoot of loud, bright material counts. The gain each
// sample needs is held as a minimum over the look-ahead window and smoothed
// by a moving average of the same length (2 ms by default), so the gain is
// already down when the peak arrives and never steps; it recovers with a
// 20 ms release. Both are short so that dense material limited hard (noise,
// a loud master) keeps its loudness between the peaks rather than pumping
// down: the louder level is about loudness on a phone's speaker.
// The signal leaves delayed by latency() samples; flush() hands out the rest,
// so the output has exactly as many samples as went in.
//
// Samples are floats, full scale +-1. One limiter per stream, one thread.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace audio {

class TruePeakLimiter {
public:
    // `ceiling` linear (e.g. 10^(-2/20) for -2 dBTP), look-ahead in seconds.
    TruePeakLimiter(int32_t rate, double ceiling, double look_ahead_seconds = 0.002);

    // Appends to `out` the samples that leave (latency() fewer than came in
    // until flush()).
    void process(const float* in, int64_t n, std::vector<float>& out);
    // At the end of the signal: appends every sample still held.
    void flush(std::vector<float>& out);

    int64_t latency() const;
    // The true peak of a whole signal as the limiter sees it, linear.
    static double true_peak_of(const float* samples, int64_t n);
    // The same over the samples [first, last) of it, their neighbours the
    // signal's own (zeros beyond its n samples only).
    static double true_peak_of(const float* samples, int64_t n, int64_t first, int64_t last);

    // A whole signal at once, for a caller that limits the same samples at
    // several gains: true_peaks() works out the peak the limiter judges at
    // each of `count` samples of `samples` (n of them, zeros beyond), once;
    // limit() then appends to `out` the n samples x `gain` limited as
    // process() and flush() would limit them, from those peaks (at least
    // n + window() - 1 of them). Call limit() on a fresh limiter.
    static void true_peaks(const float* samples, int64_t n, int64_t count,
                           std::vector<float>& peaks);
    void limit(const float* samples, const float* peaks, int64_t n, float gain,
               std::vector<float>& out);
    int64_t window() const { return window_; }
    // The smallest gain applied so far (1: the limiter never acted).
    double lowest_gain() const { return lowest_gain_; }

private:
    static constexpr int kTaps = 12;               // per phase
    static constexpr int kPhases = 4;              // oversampling
    static constexpr int kCentre = kTaps / 2 - 1;  // history index of the sample judged

    // One sample's step of the released gain (down to `minimum` at once,
    // back up slowly) and of the held window's running sum; the loops keep
    // the state in locals.
    void hold(float minimum, float& released, size_t& held_at, int64_t& held_below,
              double& held_sum);
    // Takes n inputs (`signal`: samples of the signal, or the zeros of the
    // flush) and appends the samples that leave.
    void run(const float* in, int64_t n, bool signal, std::vector<float>& out);
    // The largest of the inputs h[kCentre] and of the three values between
    // it and the next, from the kTaps inputs at h, oldest first.
    float true_peak(const float* h) const;
    // true_peaks() for the judged samples [first, last), into peaks[first..].
    void peaks_between(const float* samples, int64_t n, int64_t first, int64_t last,
                       float* peaks) const;

    float ceiling_;
    // Below this no interpolated value can reach the ceiling: where no input
    // in the interpolator's reach is above it, the peak search is skipped.
    float quiet_;
    int64_t last_loud_ = -1000;  // index of the last input above quiet_
    int64_t window_;             // look-ahead in samples, >= 1
    float release_;              // per-sample recovery towards 1
    // taps_[j][p - 1]: tap j of phase p; the fourth column is zero, so that
    // the phases are summed side by side.
    float taps_[kTaps][4] = {};
    float history_[2 * kTaps] = {};  // two copies of the last kTaps inputs
    int history_at_ = 0;             // where the newest input went
    std::vector<float> delay_;       // the input, waiting for its gain
    size_t delay_mask_ = 0;          // its size is a power of two
    int64_t written_ = 0;            // samples pushed in all
    int64_t real_ = 0;               // of them, samples of the signal (not flush zeros)
    // Sliding minimum of the needed gain over the window: (index, gain), rising.
    std::vector<std::pair<int64_t, float>> minima_;
    size_t minima_head_ = 0;
    std::vector<float> held_;  // the released minimum, one per sample, ring
    size_t held_at_ = 0;
    int64_t held_below_ = 0;  // of them, below 1
    double held_sum_ = 0;
    float released_ = 1;
    double lowest_gain_ = 1;
    double inverse_window_ = 1;
};

}  // namespace audio
