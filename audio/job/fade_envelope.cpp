#include "audio/job/fade_envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

int64_t samples_of(double seconds, int32_t rate, int64_t frames) {
    const int64_t n = std::llround(std::max(seconds, 0.0) * rate);
    return std::min(n, frames / 2);
}

}  // namespace

FadeEnvelope::FadeEnvelope(int64_t frames, int32_t rate, double fade_in_seconds,
                           double fade_out_seconds, bool declick)
    : frames_(std::max<int64_t>(frames, 0)),
      fade_in_(samples_of(fade_in_seconds, rate, frames_)),
      fade_out_(samples_of(fade_out_seconds, rate, frames_)),
      declick_(declick ? samples_of(kDeclickSeconds, rate, frames_) : 0),
      head_(std::max(fade_in_, declick_)),
      tail_(std::max(fade_out_, declick_)) {}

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
    if (i >= head_ && i < frames_ - tail_) return 1;
    // Each sample is taken at its middle, so the two ends mirror each other.
    const double from_start = double(i) + 0.5;
    const double to_end = double(frames_ - i) - 0.5;
    double g = 1;
    if (i < fade_in_) g *= fade_curve(from_start / double(fade_in_));
    if (i < declick_) g *= declick_curve(from_start / double(declick_));
    if (frames_ - i <= fade_out_) g *= fade_curve(to_end / double(fade_out_));
    if (frames_ - i <= declick_) g *= declick_curve(to_end / double(declick_));
    return g;
}
