/*
 * Compares LoudnessSink and LouderGain with libebur128 on three generated mono signals. The sink
 * measures a faded fragment as a list of segment energies, and gated_loudness must gate those as
 * the library does. choose() then picks a gain toward a target loudness under a true-peak ceiling
 * and writes the limited samples. The test applies the same fade to them and measures the result
 * with the library again.
 */
#include "audio/job/louder_gain.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/flow/block.h"
#include "audio/job/loudness_sink.h"
#include "audio/job/true_peak_limiter.h"

namespace {

constexpr int kRate = 44100;

struct Signal {
    const char* what;
    std::vector<int16_t> samples;
};

// A steady tone; the same with long near-silent gaps (the relative gate drops
// them); reddened noise loud enough that the limiter works hard.
std::vector<Signal> signals() {
    std::vector<Signal> out;
    // Eight seconds of mono 16-bit samples at 44.1 kHz for each signal.
    const size_t n = size_t(kRate) * 8;
    std::vector<int16_t> steady(n), gaps(n), noise(n);
    uint32_t seed = 99;
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = std::sin(2 * M_PI * 700 * double(i) / kRate);
        steady[i] = int16_t(std::lround(0.3 * 32767 * v));
        // Every third second drops to 0.002 of full scale, far below the 0.4 parts, so gating
        // should leave it out.
        const bool quiet = (i / size_t(kRate)) % 3 == 2;
        gaps[i] = int16_t(std::lround((quiet ? 0.002 : 0.4) * 32767 * v));
        // (seed >> 8) keeps 24 bits, so dividing by 2^23 and subtracting 1 gives a value in [-1,
        // 2); y smooths it into low-weighted noise, which is then scaled by 2.5, clamped and set
        // to 0.4 of full scale.
        seed = seed * 1664525 + 1013904223;
        y = 0.8 * y + 0.2 * ((seed >> 8) / 8388608.0 - 1);
        noise[i] = int16_t(std::lround(std::clamp(y * 2.5, -1.0, 1.0) * 0.4 * 32767));
    }
    out.push_back({"a steady tone", steady});
    out.push_back({"a tone with near-silent gaps", gaps});
    out.push_back({"reddened noise", noise});
    return out;
}

void feed(audio::LoudnessSink& sink, const std::vector<int16_t>& s) {
    // Feeds 4000-sample blocks, the last one shorter, holding the sink's lock around each on_data,
    // then calls finish once all have been fed.
    for (size_t at = 0; at < s.size(); at += 4000) {
        const size_t n = std::min<size_t>(4000, s.size() - at);
        audio::Block b{audio::Buffer(reinterpret_cast<const uint8_t*>(s.data() + at), n * 2), 1, 16,
                       kRate};
        std::lock_guard<std::recursive_mutex> guard(sink.lock());
        sink.on_data(b);
    }
    sink.finish();
}

// Reference: the library's integrated (mode I) loudness of float samples, in LUFS.
double library_loudness(const std::vector<float>& s) {
    ebur128_state* st = ebur128_init(1, kRate, EBUR128_MODE_I);
    ebur128_add_frames_float(st, s.data(), s.size());
    double lufs = 0;
    ebur128_loudness_global(st, &lufs);
    ebur128_destroy(&st);
    return lufs;
}

// The gating worked out from the segments is libebur128's own.
TEST(LouderGain, SegmentsGateAsTheLibraryDoes) {
    for (const Signal& s : signals()) {
        SCOPED_TRACE(s.what);
        audio::LoudnessSink sink(
            audio::FadeEnvelope(int64_t(s.samples.size()), kRate, 0.5, 1, true), kRate, 0);
        feed(sink, s.samples);
        EXPECT_NEAR(audio::LouderGain::gated_loudness(sink.segment_energies()), sink.loudness(),
                    0.02);
    }
    // Energies that are all zero give negative infinity.
    EXPECT_EQ(audio::LouderGain::gated_loudness(std::vector<double>(50, 0.0)), -HUGE_VAL)
        << "silence";
}

// What choose() says the limited fragment measures is what it measures, it
// lands on the target, and its peaks stay under the ceiling.
TEST(LouderGain, LandsOnTheTargetUnderTheCeiling) {
    // -3 dB as a linear amplitude, about 0.708.
    const double ceiling = std::pow(10.0, -3.0 / 20);
    for (const Signal& s : signals()) {
        SCOPED_TRACE(s.what);
        const audio::FadeEnvelope envelope(int64_t(s.samples.size()), kRate, 0.5, 1, true);
        audio::LoudnessSink sink(envelope, kRate, 0);
        feed(sink, s.samples);
        audio::LouderGain louder(sink, kRate, 40);
        std::vector<float> out;
        // Aims for -12 LUFS; out receives one limited sample per input sample.
        const audio::LouderGain::Result r = louder.choose(-12, ceiling, out);
        ASSERT_EQ(out.size(), s.samples.size());
        EXPECT_FALSE(r.ceiling_wins);
        std::vector<float> shaped(out);
        // The samples from choose come back without the fade, so the envelope is applied before
        // the library measures them.
        for (size_t i = 0; i < shaped.size(); ++i) shaped[i] *= float(envelope.gain(int64_t(i)));
        const double measured = library_loudness(shaped);
        EXPECT_NEAR(r.lufs, measured, 0.15) << "the worked-out loudness";
        EXPECT_NEAR(measured, -12, 0.15);
        // The true peak of the limited samples may exceed the ceiling by no more than 1 %.
        EXPECT_LE(audio::TruePeakLimiter::true_peak_of(out.data(), int64_t(out.size())),
                  ceiling * 1.01);
    }
}

}  // namespace
