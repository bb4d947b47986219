/*
 * Builds two second-order filters for the rate and runs samples through them in series, keeping
 * state between calls. loudness_of filters a whole signal in segments of a tenth of the rate.
 * gated_loudness averages four consecutive segments into overlapping blocks and gates them twice.
 */
#include "audio/job/k_weighting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace audio {

KWeighting::KWeighting(int32_t rate) {
    // A rate of zero or below falls back to 48000, so fs is never zero.
    const double fs = rate > 0 ? rate : 48000;
    {
        constexpr double f0 = 1681.974450955533, gain_db = 3.999843853973347,
                         q = 0.7071752369554196;
        // k = tan(pi f0 / fs) prewarps the corner for the bilinear transform; every coefficient is
        // divided by a0 so the leading feedback term is 1.
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double vh = std::pow(10.0, gain_db / 20), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        shelf_[0] = (vh + vb * k / q + k * k) / a0;
        shelf_[1] = 2 * (k * k - vh) / a0;
        shelf_[2] = (vh - vb * k / q + k * k) / a0;
        shelf_[3] = 2 * (k * k - 1) / a0;
        shelf_[4] = (1 - k / q + k * k) / a0;
    }
    {
        constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double a0 = 1 + k / q + k * k;
        high_pass_[0] = 1;
        high_pass_[1] = -2;
        high_pass_[2] = 1;
        high_pass_[3] = 2 * (k * k - 1) / a0;
        high_pass_[4] = (1 - k / q + k * k) / a0;
    }
}

double KWeighting::energy(const float* samples, int64_t n) {
    // Transposed direct form II, in double: the high-pass's poles lie close
    // to 1, where single precision would drift.
    const double b0 = shelf_[0], b1 = shelf_[1], b2 = shelf_[2], a1 = shelf_[3], a2 = shelf_[4];
    const double c0 = high_pass_[0], c1 = high_pass_[1], c2 = high_pass_[2], d1 = high_pass_[3],
                 d2 = high_pass_[4];
    // State goes into locals and is written back after the loop, so consecutive calls filter one
    // continuous stream.
    double s10 = s1_[0], s11 = s1_[1], s20 = s2_[0], s21 = s2_[1];
    double sum = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double x = samples[i];
        const double y = b0 * x + s10;
        s10 = b1 * x - a1 * y + s11;
        s11 = b2 * x - a2 * y;
        const double z = c0 * y + s20;
        s20 = c1 * y - d1 * z + s21;
        s21 = c2 * y - d2 * z;
        sum += z * z;
    }
    // A state decaying through silence would reach the subnormal numbers,
    // which the processor works on slowly: it stops at zero instead.
    const auto settle = [](double v) { return std::fabs(v) < 1e-20 ? 0.0 : v; };
    s1_[0] = settle(s10);
    s1_[1] = settle(s11);
    s2_[0] = settle(s20);
    s2_[1] = settle(s21);
    return sum;
}

double KWeighting::loudness_of(const float* samples, int64_t n, int32_t rate) {
    KWeighting weighting(rate);
    // (rate + 5) / 10 rounds to the nearest sample: 44100 gives 4410 and 22050 gives 2205. A
    // trailing partial segment is not measured.
    const int64_t segment = std::max<int64_t>((rate + 5) / 10, 1);
    std::vector<double> segments;
    for (int64_t at = 0; at + segment <= n; at += segment)
        segments.push_back(weighting.energy(samples + at, segment) / double(segment));
    return gated_loudness(segments);
}

double KWeighting::gated_loudness(const std::vector<double>& segments) {
    constexpr double kAbsolute = 1.1724653045822963e-07;  // -70 LUFS: 10^((-70 + 0.691) / 10)
    std::vector<double> blocks;
    // Fewer than four segments make no blocks, and the result is minus infinity.
    for (size_t i = 3; i < segments.size(); ++i)
        blocks.push_back((segments[i - 3] + segments[i - 2] + segments[i - 1] + segments[i]) / 4);
    double sum = 0;
    int64_t count = 0;
    for (double b : blocks)
        if (b >= kAbsolute) sum += b, ++count;
    if (count == 0) return -std::numeric_limits<double>::infinity();
    const double relative = sum / double(count) * 0.1;  // 10 LU below
    sum = 0;
    count = 0;
    for (double b : blocks)
        if (b >= kAbsolute && b >= relative) sum += b, ++count;
    // count is at least 1 here: the largest block is at least the mean, so it clears the relative
    // gate.
    return -0.691 + 10 * std::log10(sum / double(count));
}

}  // namespace audio
