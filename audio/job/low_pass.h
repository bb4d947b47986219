#pragma once
// LowPass: the band the MP3 encoder keeps, taken out ahead of it, so that the
// loudness measured and the peaks limited are those of what the ringtone will
// hold. A linear-phase FIR (a Hann-windowed sinc of kTaps taps, -6 dB at the
// cut-off) whose delay is taken back: the output is as long as the input and
// every sample keeps its place.
//
// A cut-off at or above half the rate passes the signal unchanged. Samples
// are floats; one filter per stream, one thread.
#include <cstdint>
#include <vector>

namespace audio {

class LowPass {
public:
    static constexpr int kTaps = 33;

    LowPass(double cutoff_hz, int32_t rate);

    bool active() const { return active_; }
    // Appends to `out` the filtered samples of `in` (kTaps / 2 fewer than
    // came in, the first time; flush() gives them).
    void process(const float* in, int64_t n, std::vector<float>& out);
    // At the end of the signal: appends the samples still held.
    void flush(std::vector<float>& out);

private:
    static constexpr int kDelay = kTaps / 2;

    bool active_ = false;
    float taps_[kTaps] = {};
    std::vector<float> work_;  // the last kTaps - 1 inputs, then the new ones
    int64_t to_drop_ = kDelay;
    int64_t taken_ = 0, given_ = 0;  // samples in and out
};

}  // namespace audio
