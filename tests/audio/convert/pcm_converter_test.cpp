/*
 * Tests PcmConverter, which takes interleaved float frames and gives int16 output at a rate and
 * channel count of its own choosing. It checks that choice of rate and channels, the exact round
 * trip without resampling, and rounding and saturation. It also checks the resampled length,
 * frequency and timing, reset after a seek, and the fold of more channels into stereo. Input goes
 * in through push and flush releases what the converter holds back, so convert feeds it in uneven
 * pieces to catch state carried across calls.
 */
#include "audio/convert/pcm_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// A sine of `hz` at `amplitude` on every one of `channels` channels.
std::vector<float> sine(int rate, int channels, int64_t frames, double hz, double amplitude) {
    std::vector<float> s(static_cast<size_t>(frames * channels));
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(f * channels + c)] =
                static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * f / rate));
    return s;
}

// Converts in uneven pieces, then flushes.
std::vector<int16_t> convert(audio::PcmConverter& c, const std::vector<float>& in,
                             int in_channels) {
    std::vector<int16_t> out;
    const int64_t frames = static_cast<int64_t>(in.size()) / in_channels;
    int64_t at = 0;
    // piece runs 1, 10, 37, 118, …, and n = piece % 5000 + 1 gives 2, 11, 38, 119, … frames, the
    // last cut to what remains.
    for (int64_t piece = 1; at < frames; piece = piece * 3 + 7) {
        const int64_t n = std::min(piece % 5000 + 1, frames - at);
        c.push(in.data() + at * in_channels, n, out);
        at += n;
    }
    // Without flush, the frames the converter holds back would be missing from the end.
    c.flush(out);
    return out;
}

// The amplitude of channel 0's component at `hz` (a single-bin DFT).
double amplitude_at(const std::vector<int16_t>& s, int channels, int rate, double hz, size_t from,
                    size_t to) {
    double re = 0, im = 0;
    for (size_t f = from; f < to; ++f) {
        const double w = 2 * std::numbers::pi * hz * static_cast<double>(f) / rate;
        re += s[f * channels] * std::cos(w);
        im += s[f * channels] * std::sin(w);
    }
    // Twice the bin's magnitude over the window length is the sine's amplitude; dividing by 32768
    // makes it a fraction of full scale.
    return 2 * std::hypot(re, im) / static_cast<double>(to - from) / 32768.0;
}

TEST(PcmConverter, ChoosesAnEncoderRateAndAtMostTwoChannels) {
    const std::pair<int32_t, int32_t> rates[] = {
        {8000, 8000},   {11025, 11025},  {22050, 22050},  {44100, 44100}, {48000, 48000},
        {88200, 44100}, {176400, 44100}, {352800, 44100}, {96000, 48000}, {192000, 48000},
        {64000, 48000}, {7350, 8000},    {9600, 11025},   {37800, 44100}, {50000, 48000},
        {1, 8000},      {1000, 8000},    {47999, 48000}};
    // Multiples of 44100 map to 44100, 96000 and 192000 to 48000, and other rates to one of 8000,
    // 11025, 22050, 44100 or 48000, as each pair lists.
    for (const auto& [in, out] : rates)
        EXPECT_EQ(audio::PcmConverter::output_rate_for(in), out) << in;
    // Above two, every channel count becomes two.
    for (const auto& [in, out] : {std::pair{1, 1}, {2, 2}, {3, 2}, {6, 2}, {8, 2}, {12, 2}})
        EXPECT_EQ(audio::PcmConverter::output_channels_for(in), out) << in;
    audio::PcmConverter c(6, 96000);
    EXPECT_EQ(c.out_rate(), 48000);
    EXPECT_EQ(c.out_channels(), 2);
    EXPECT_TRUE(c.resamples());
    EXPECT_FALSE(audio::PcmConverter(1, 44100).resamples());
}

TEST(PcmConverter, WithoutResamplingEveryInt16ComesBackExactly) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> any(-32768, 32767);
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<int16_t> want(20000);
        for (int16_t& s : want) s = static_cast<int16_t>(any(rng));
        // The two extreme values are forced in, so both saturation edges are covered.
        want[0] = -32768;
        want[1] = 32767;
        std::vector<float> in(want.size());
        // Dividing by 32768 is exact in float, so any change in the output comes from the
        // converter.
        for (size_t i = 0; i < want.size(); ++i) in[i] = static_cast<float>(want[i] / 32768.0);
        audio::PcmConverter c(channels, 44100);
        EXPECT_EQ(c.out_channels(), channels);
        EXPECT_EQ(convert(c, in, channels), want);
    }
}

TEST(PcmConverter, RoundsToNearestAndSaturates) {
    const std::pair<float, int16_t> cases[] = {
        {1.0f, 32767},           {1.5f, 32767},     {-1.0f, -32768},     {-4.0f, -32768},
        {0.4f / 32768, 0},       {0.6f / 32768, 1}, {-0.6f / 32768, -1}, {100.4f / 32768, 100},
        {-100.6f / 32768, -101}, {INFINITY, 32767}, {-INFINITY, -32768}};
    for (const auto& [in, want] : cases) {
        audio::PcmConverter c(1, 8000);
        std::vector<int16_t> out;
        c.push(&in, 1, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], want) << in;
    }
}

TEST(PcmConverter, ResamplingKeepsFrequencyAmplitudeAndExactLength) {
    struct Case {
        int in_rate, channels;
        int64_t frames;
    };
    // Odd frame counts make the rounding of the output length matter.
    for (const Case k : {Case{96000, 2, 96000 * 2}, Case{96000, 1, 96001}, Case{88200, 2, 88201},
                         Case{50000, 1, 50003}, Case{7000, 1, 7001}}) {
        SCOPED_TRACE(k.in_rate);
        audio::PcmConverter c(k.channels, k.in_rate);
        const int out_rate = c.out_rate();
        const std::vector<int16_t> out =
            convert(c, sine(k.in_rate, k.channels, k.frames, 1000.0, 0.5), k.channels);
        // Rounded to nearest: 96001 frames from 96000 to 48000 gives (96001 * 48000 + 48000) /
        // 96000 = 48001.
        const int64_t want_frames = (k.frames * out_rate + k.in_rate / 2) / k.in_rate;
        EXPECT_EQ(static_cast<int64_t>(out.size()), want_frames * k.channels);
        // The tone is still at 1 kHz with its level, and nothing else is near it.
        const size_t from = static_cast<size_t>(out_rate / 10), to = from + out_rate / 2;
        EXPECT_NEAR(amplitude_at(out, k.channels, out_rate, 1000.0, from, to), 0.5, 0.005);
        // 1100 Hz lies 100 Hz from the tone; a near-zero bin there shows the tone is not smeared.
        EXPECT_LT(amplitude_at(out, k.channels, out_rate, 1100.0, from, to), 0.01);
        // The held-back tail came out with flush(), not as padding.
        const size_t end = static_cast<size_t>(want_frames);
        // The last 20 ms (out_rate / 50) must keep the tone's level.
        EXPECT_NEAR(amplitude_at(out, k.channels, out_rate, 1000.0, end - out_rate / 50, end), 0.5,
                    0.05);
        // Time-aligned: sample f matches the ideal sine at f.
        for (size_t f = from; f < from + 100; ++f)
            EXPECT_NEAR(out[f * k.channels] / 32768.0,
                        0.5 * std::sin(2 * std::numbers::pi * 1000.0 * f / out_rate), 0.002);
    }
}

TEST(PcmConverter, ResetForgetsHistoryAsAfterASeek) {
    const std::vector<float> a = sine(96000, 2, 20000, 440.0, 0.8);
    const std::vector<float> b = sine(96000, 2, 30000, 3000.0, 0.3);
    audio::PcmConverter fresh(2, 96000);
    const std::vector<int16_t> want = convert(fresh, b, 2);
    audio::PcmConverter reused(2, 96000);
    std::vector<int16_t> discarded;
    // The output of the first signal is thrown away; only the history it leaves behind matters.
    reused.push(a.data(), 20000, discarded);
    reused.reset();
    EXPECT_EQ(convert(reused, b, 2), want);
    // A flushed converter starts a new run too.
    EXPECT_EQ(convert(reused, b, 2), want);
}

TEST(PcmConverter, FoldsSurroundToStereoWithoutClipping) {
    // One channel of a 5.1 frame (L R C LFE BL BR) at a time, at 0.5.
    const double g = 1.0 / (1.0 + std::sqrt(0.5) * 2);  // the fold's scale
    const double h = std::sqrt(0.5) * g;
    const struct {
        int channel;
        double left, right;
    } cases[] = {{0, g, 0}, {1, 0, g}, {2, h, h}, {3, 0, 0}, {4, h, 0}, {5, 0, h}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.channel);
        std::vector<float> frame(6, 0.0f);
        frame[static_cast<size_t>(k.channel)] = 0.5f;
        audio::PcmConverter c(6, 48000);
        std::vector<int16_t> out;
        c.push(frame.data(), 1, out);
        ASSERT_EQ(out.size(), 2u);
        // One step of tolerance for rounding.
        EXPECT_NEAR(out[0], 0.5 * k.left * 32768, 1.0);
        EXPECT_NEAR(out[1], 0.5 * k.right * 32768, 1.0);
    }
    // Every channel of 3 to 8 at full scale in phase: just below clipping.
    for (int channels = 3; channels <= 8; ++channels) {
        std::vector<float> frame(static_cast<size_t>(channels), -1.0f);
        audio::PcmConverter c(channels, 44100);
        std::vector<int16_t> out;
        c.push(frame.data(), 1, out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_GE(out[0], -32768) << channels;
        // With every input at −1, the left output must lie within 768 of full scale, so the fold
        // takes off little level when all channels are in phase.
        EXPECT_LT(out[0], -32000) << channels;
        EXPECT_LT(out[1], -32000) << channels;
    }
}

}  // namespace
