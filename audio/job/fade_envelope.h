#pragma once
// FadeEnvelope: the gain at each sample of a fragment of known length: the
// fade-in and fade-out the user chose and the short de-click ramps, multiplied.
//
// The fades are linear in decibels, from -60 dB at the fragment's edge to
// full level, bent at the bottom so they start from (and end at) exactly 0:
//     gain(t) = (10^(3 (t - 1)) - 10^-3) / (1 - 10^-3),  t from 0 to 1.
// A ringtone fades on its own, not across another sound, so equal power (a
// crossfade's law) buys nothing; the ear hears level in decibels, so a fade
// linear in dB sounds even all the way, where a linear or sine ramp seems to
// jump up at the start and linger near the top.
// The de-click ramps are half a raised cosine over 10 ms: short enough not to
// be heard as a fade, smooth enough to leave no step at the ends.
#include <cstdint>
#include <vector>

namespace audio {

class FadeEnvelope {
public:
    static constexpr double kDeclickSeconds = 0.010;

    FadeEnvelope() = default;
    // `frames` samples at `rate`; each fade is cut to half the fragment.
    FadeEnvelope(int64_t frames, int32_t rate, double fade_in_seconds, double fade_out_seconds,
                 bool declick);

    // The gain of sample i (0 .. frames - 1); 1 outside both ends' ramps.
    double gain(int64_t i) const;
    // Samples at the start and at the end that gain() may change; the rest
    // keep their value.
    int64_t head() const { return head_; }
    int64_t tail() const { return tail_; }
    int64_t frames() const { return frames_; }

    // The fade's curve for t from 0 (silent) to 1 (full level).
    static double fade_curve(double t);
    // The de-click ramp's curve for t from 0 to 1.
    static double declick_curve(double t);

private:
    int64_t frames_ = 0;
    int64_t fade_in_ = 0, fade_out_ = 0, declick_ = 0;
    int64_t head_ = 0, tail_ = 0;
    // gain() of the head's samples, and of the tail's from the last back.
    std::vector<float> head_gains_, tail_gains_;
};

}  // namespace audio
