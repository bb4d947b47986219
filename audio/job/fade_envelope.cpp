#include "audio/job/fade_envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

namespace {

int64_t samples_of(double seconds, int32_t rate, int64_t frames) {
    const int64_t n = std::llround(std::max(seconds, 0.0) * rate);
    return std::min(n, frames / 2);
}

// gains[i] for the i-th sample from an edge: the fade over `fade` samples
// times the de-click ramp over `declick`. The fade's exponential part grows by
// the same ratio every sample, so it is multiplied up rather than raised.
void fill(std::vector<float>& gains, int64_t fade, int64_t declick) {
    constexpr double kFloor = 0.001;
    double rising = fade > 0 ? std::pow(10.0, 3 * (0.5 / double(fade) - 1)) : 1;
    const double ratio = fade > 0 ? std::pow(10.0, 3 / double(fade)) : 1;
    for (size_t i = 0; i < gains.size(); ++i) {
        const int64_t at = static_cast<int64_t>(i);
        double g = 1;
        if (at < fade) g = (std::min(rising, 1.0) - kFloor) / (1 - kFloor);
        rising *= ratio;
        if (at < declick) g *= FadeEnvelope::declick_curve((double(at) + 0.5) / double(declick));
        gains[i] = static_cast<float>(g);
    }
}

}  // namespace

FadeEnvelope::FadeEnvelope(int64_t frames, int32_t rate, double fade_in_seconds,
                           double fade_out_seconds, bool declick)
    : frames_(std::max<int64_t>(frames, 0)),
      fade_in_(samples_of(fade_in_seconds, rate, frames_)),
      fade_out_(samples_of(fade_out_seconds, rate, frames_)),
      declick_(declick ? samples_of(kDeclickSeconds, rate, frames_) : 0),
      head_(std::max(fade_in_, declick_)),
      tail_(std::max(fade_out_, declick_)) {
    // The ends mirror each other; the curve is worked out once per sample.
    head_gains_.resize(static_cast<size_t>(head_));
    tail_gains_.resize(static_cast<size_t>(tail_));
    fill(head_gains_, fade_in_, declick_);
    fill(tail_gains_, fade_out_, declick_);
}

double FadeEnvelope::fade_curve(double t) {
    constexpr double kFloor = 0.001;  // -60 dB
    t = std::clamp(t, 0.0, 1.0);
    return (std::pow(10.0, 3 * (t - 1)) - kFloor) / (1 - kFloor);
}

double FadeEnvelope::declick_curve(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t);
}

double FadeEnvelope::gain(int64_t i) const {
    if (i < 0 || i >= frames_) return 1;
    // A short fragment's head and tail may overlap: both apply.
    double g = 1;
    if (i < head_) g *= head_gains_[static_cast<size_t>(i)];
    if (frames_ - 1 - i < tail_) g *= tail_gains_[static_cast<size_t>(frames_ - 1 - i)];
    return g;
}

}  // namespace audio
