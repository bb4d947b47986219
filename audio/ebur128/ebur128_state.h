#pragma once
// Ebur128State: the one owner of a libebur128 measuring state for integrated
// loudness (EBU R 128 / ITU-R BS.1770: K-weighting, 400 ms blocks, absolute
// and relative gates). Feed it the whole signal, then ask for the loudness.
// One state per stream, one thread at a time.
#include <cstdint>

namespace audio {

class Ebur128State {
public:
    Ebur128State(int32_t channels, int32_t rate);
    ~Ebur128State();
    Ebur128State(const Ebur128State&) = delete;
    Ebur128State& operator=(const Ebur128State&) = delete;

    // False when the library refused the format; nothing is measured then.
    bool ok() const;
    // Interleaved frames.
    void add(const int16_t* samples, int64_t frames);
    void add(const float* samples, int64_t frames);
    // Integrated loudness in LUFS; minus infinity for silence (or no state).
    double loudness() const;
    // The K-weighted mean square of the last `ms` milliseconds added (at most
    // 400), channels summed: the energy the gating blocks are made of. 0 for
    // silence or no state.
    double recent_energy(uint32_t ms) const;

private:
    // The library's state is an unnamed struct, so it hides behind this one.
    struct State;
    State* state_ = nullptr;
};

}  // namespace audio
