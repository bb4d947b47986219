#include "audio/job/true_peak_limiter.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;

std::vector<float> limit(audio::TruePeakLimiter& limiter, const std::vector<float>& in) {
    std::vector<float> out;
    // In uneven pieces, as blocks come.
    for (size_t at = 0; at < in.size();) {
        const size_t n = std::min<size_t>(in.size() - at, 1000 + at % 777);
        limiter.process(in.data() + at, int64_t(n), out);
        at += n;
    }
    limiter.flush(out);
    return out;
}

// libebur128's own true peak (4x oversampled at 44.1 kHz), linear.
double true_peak(const std::vector<float>& s) {
    ebur128_state* st = ebur128_init(1, kRate, EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_float(st, s.data(), s.size());
    double peak = 0;
    ebur128_true_peak(st, 0, &peak);
    ebur128_destroy(&st);
    return peak;
}

TEST(TruePeakLimiter, QuietSignalsPassUntouchedAndInFull) {
    std::vector<float> in(kRate);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = float(0.3 * std::sin(2 * M_PI * 440 * i / kRate));
    audio::TruePeakLimiter limiter(kRate, 0.5);
    const std::vector<float> out = limit(limiter, in);
    ASSERT_EQ(out.size(), in.size()) << "as many samples out as in";
    EXPECT_EQ(out, in) << "no gain where none is needed, and no shift";
    EXPECT_EQ(limiter.lowest_gain(), 1.0);
}

TEST(TruePeakLimiter, PeaksBetweenTheSamplesAreCaughtToo) {
    struct Case {
        const char* what;
        std::vector<float> signal;
    } cases[] = {
        // A quarter-rate sine at 45 degrees: samples at 0.64, its peak 0.905.
        {"inter-sample peaks", std::vector<float>(kRate)},
        // Silence, then a burst three times too loud, then silence.
        {"a sudden burst", std::vector<float>(kRate)},
    };
    for (size_t i = 0; i < size_t(kRate); ++i) {
        cases[0].signal[i] = float(0.905 * std::sin(M_PI / 2 * double(i) + M_PI / 4));
        const bool burst = i > 20000 && i < 24000;
        cases[1].signal[i] = burst ? float(1.5 * std::sin(2 * M_PI * 1000 * i / kRate)) : 0.0f;
    }
    const double ceiling = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio::TruePeakLimiter limiter(kRate, ceiling);
        const std::vector<float> out = limit(limiter, c.signal);
        ASSERT_EQ(out.size(), c.signal.size());
        EXPECT_LE(true_peak(out), ceiling * 1.01);
        EXPECT_GT(true_peak(out), ceiling * 0.9) << "limited, not muted";
        EXPECT_LT(limiter.lowest_gain(), 0.6);
    }
    // The gain falls ahead of the burst (the look-ahead) rather than on it:
    // the burst's first cycle already stays under the ceiling.
    audio::TruePeakLimiter limiter(kRate, ceiling);
    const std::vector<float> out = limit(limiter, cases[1].signal);
    float first_cycle = 0;
    for (size_t i = 20001; i < 20001 + kRate / 1000; ++i)
        first_cycle = std::max(first_cycle, std::fabs(out[i]));
    EXPECT_LE(first_cycle, ceiling * 1.01);
}

// The whole-signal road (peaks worked out once, then limited at a gain) is
// the streaming limiter's, sample for sample, on material limited hard and
// softly, with bursts near both ends (the look-ahead's start and the flush).
TEST(TruePeakLimiter, WholeSignalLimitsAsTheStreamDoes) {
    std::vector<float> signal(size_t(kRate) * 2);
    uint32_t seed = 5;
    double y = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        seed = seed * 1664525 + 1013904223;
        y = 0.7 * y + 0.3 * ((seed >> 8) / 8388608.0 - 1);
        const bool edge = i < 300 || i + 300 >= signal.size();
        signal[i] = float(edge ? 0.9 * std::sin(M_PI / 2 * double(i) + M_PI / 4) : y);
    }
    std::vector<float> peaks;
    const audio::TruePeakLimiter sizing(kRate, 0.5);
    const int64_t n = int64_t(signal.size());
    audio::TruePeakLimiter::true_peaks(signal.data(), n, n + sizing.window(), peaks);
    for (const float gain : {0.8f, 1.0f, 2.5f}) {
        SCOPED_TRACE("gain " + std::to_string(gain));
        std::vector<float> scaled(signal);
        for (float& v : scaled) v *= gain;
        audio::TruePeakLimiter stream(kRate, 0.5), whole(kRate, 0.5);
        const std::vector<float> expected = limit(stream, scaled);
        std::vector<float> out;
        whole.limit(signal.data(), peaks.data(), n, gain, out);
        ASSERT_EQ(out.size(), expected.size());
        double worst = 0;
        for (size_t i = 0; i < out.size(); ++i)
            worst = std::max(worst, double(std::fabs(out[i] - expected[i])));
        EXPECT_LT(worst, 1e-5);
        EXPECT_NEAR(whole.lowest_gain(), stream.lowest_gain(), 1e-5);
        EXPECT_LT(whole.lowest_gain(), gain > 1 ? 0.5 : 1.0);
    }
}

}  // namespace
