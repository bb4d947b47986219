#pragma once
// FadeWindow: the filter between a source and the player that shapes the
// previews of the exact panels. Counting frames from its last reset, it plays
//   fade-out window (a, b): full level until a seconds, then a straight fall
//                           to silence at b seconds, silence after;
//   fade-in window (a, b):  silence until a seconds, a straight rise to full
//                           level at b seconds, full level after.
// set(0, 0, fade-in) is plain playback. 8-bit (unsigned) and 16-bit blocks are
// shaped; other depths pass unchanged.
//
// Threads: the player pulls through the filter on its own thread while the user
// interface sets, resets and reads it; the filter's lock guards every field.
#include "audio/flow/filter.h"

namespace audio {

class FadeWindow : public Filter {
public:
    // Stores the window (a and b in seconds) and restarts the count.
    void set(double a, double b, bool fade_in);
    // Restarts the count: the window begins again with the next frame.
    void reset();
    // Seconds passed since the last reset, at the last sample rate seen; 0 before any.
    double elapsed() const;

    Block transform(const Block& in) override;

private:
    double a_ = 0;
    double b_ = 0;
    bool fade_in_ = true;
    int64_t counter_ = 0;  // frames since the last reset
    int32_t rate_ = 0;     // sample rate of the last block
};

}  // namespace audio
