/*
 * Checks the exact arithmetic of the level stage. Fraction comparison handles negative and zero
 * denominators without rounding. FilterMono mixes interleaved 16-bit or 8-bit samples into one
 * 16-bit channel, scales by a gain fraction with truncation toward zero and clamps the result to
 * the 16-bit range. It also records the loudest frame as a fraction. Blocks it cannot read pass
 * through untouched. A last table pins the bitrate rule target_bitrate.
 */
#include "audio/job/filter_mono.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/job/bitrate_rules.h"
#include "audio/job/fraction.h"

using audio::greater;

namespace {

// 0/0 counts as zero, x/0 as infinity of x's sign, and the signs of both parts combine; equal
// values at the 16-bit extremes must not compare greater.
TEST(Fraction, ComparesExactlyWithZeroDenominators) {
    struct Case {
        audio::Fraction a, b;
        bool greater;
    } cases[] = {
        {{3, 4}, {2, 3}, true},
        {{2, 3}, {3, 4}, false},
        {{3, 4}, {6, 8}, false},   // equal values
        {{1, -2}, {1, 3}, false},  // -1/2
        {{-3, -4}, {2, 3}, true},  // 3/4 through both signs
        {{-32768, -32768}, {32767, 32767}, false},
        {{3, 4}, {0, 0}, true},  // 0/0 is 0
        {{-1, 4}, {0, 0}, false},
        {{0, 0}, {-1, 4}, true},
        {{5, 0}, {1000000, 1}, true},     // x/0, x > 0: above everything finite
        {{-5, 0}, {-1000000, 1}, false},  // x/0, x < 0: below everything finite
        {{1, 1}, {-5, 0}, true},
        {{5, 0}, {0, 0}, false},  // two zero denominators never compare greater
        {{2147483647, 1}, {2147483646, 1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(greater(c.a, c.b), c.greater) << c.a.numerator << "/" << c.a.denominator << " > "
                                                << c.b.numerator << "/" << c.b.denominator;
    }
}

audio::Block block16(const std::vector<int16_t>& samples, int channels) {
    return audio::Block{audio::Buffer(samples.data(), samples.size() * 2), channels, 16, 44100};
}

std::vector<int16_t> samples_of(const audio::Block& b) {
    const auto* s = reinterpret_cast<const int16_t*>(b.data.data());
    return std::vector<int16_t>(s, s + b.length() / 2);
}

TEST(FilterMono, MixesToMonoAndMeasuresThePeak) {
    audio::FilterMono filter;
    // Frames sum to 4000, -32767 and -1; halved and truncated toward zero they give 2000, -16383
    // and 0.
    audio::Block out = filter.transform(block16({1000, 3000, -20000, -12767, 5, -6}, 2));
    EXPECT_EQ(out.channels, 1);
    EXPECT_EQ(out.bits_per_sample, 16);
    EXPECT_EQ(out.sample_rate, 44100);
    EXPECT_EQ(samples_of(out), (std::vector<int16_t>{2000, -16383, 0}));  // truncated toward 0
    // The peak is the loudest frame's sum over channels times full scale of its sign: -32767 / (2
    // × -32768), just under one half.
    EXPECT_EQ(filter.peak.numerator, -32767);
    EXPECT_EQ(filter.peak.denominator, -65536);
}

TEST(FilterMono, EightBitSamplesAreCentred) {
    audio::FilterMono filter;
    const uint8_t bytes[] = {0, 128, 255, 64};
    audio::Block out = filter.transform(audio::Block{audio::Buffer(bytes, 4), 1, 8, 8000});
    // Unsigned 8-bit samples are centred on 128 and shifted up 8 bits: 0 gives -32768, 255 gives
    // 127 × 256 = 32512, and 64 gives -16384.
    EXPECT_EQ(samples_of(out), (std::vector<int16_t>{-32768, 0, 32512, -16384}));
    EXPECT_EQ(out.sample_rate, 8000);
}

TEST(FilterMono, AppliesTheGainAndClamps) {
    audio::FilterMono filter;
    filter.gain = {3, 2};
    // The first frame is 20000 × 3 / 2 / 2 = 15000; the last is 60000 × 3 / 2 / 2 = 45000, clamped
    // to 32767.
    audio::Block out = filter.transform(block16({10000, 10000, -7, -8, 30000, 30000}, 2));
    // (-15) * 3 / 2 = -22 (toward zero), then / 2 = -11.
    EXPECT_EQ(samples_of(out), (std::vector<int16_t>{15000, -11, 32767}));
}

// The -32768 pair and the 32767 pair both reach full scale in their sign; the later one must not
// replace the first, and the fraction's parts show which one was kept.
TEST(FilterMono, OfEquallyLoudFramesTheFirstSetsThePeak) {
    for (bool negative_first : {true, false}) {
        audio::FilterMono filter;
        std::vector<int16_t> frames_in = {100, 100, -32768, -32768, 32767, 32767, 0, 0};
        if (!negative_first)
            std::swap_ranges(frames_in.begin() + 2, frames_in.begin() + 4, frames_in.begin() + 4);
        filter.transform(block16(frames_in, 2));
        EXPECT_EQ(filter.peak.numerator, negative_first ? -65536 : 65534);
        EXPECT_EQ(filter.peak.denominator, negative_first ? -65536 : 65534);
    }
}

// A pushed block is measured even with no sink to pass it to.
TEST(FilterMono, MeasuresPushedBlocksWithoutASink) {
    audio::FilterMono filter;
    filter.on_data(block16({1000, 3000, -20000, -12767}, 2));
    EXPECT_EQ(filter.peak.numerator, -32767);
}

TEST(FilterMono, GainIsExactIntegerArithmetic) {
    // The mixed sample must be v * numerator / denominator truncated toward
    // zero, then / channels, for every sum and for gains the job makes.
    uint32_t seed = 7;
    // A fixed seed keeps the random cases the same on every run.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int channels : {1, 2, 3}) {
        for (int round = 0; round < 50; ++round) {
            // loudest runs from 1 to channels × 32767, never zero, so the gain's denominator is
            // never zero.
            const int32_t loudest = int32_t(next() % (channels * 32767)) + 1;
            audio::FilterMono filter;
            filter.gain = {channels * 32767 * 3, loudest * 4};
            std::vector<int16_t> in;
            // The top 16 bits of each draw give a signed sample over the full range.
            for (int i = 0; i < 1000 * channels; ++i) in.push_back(int16_t(next() >> 16));
            const std::vector<int16_t> out = samples_of(filter.transform(block16(in, channels)));
            for (int f = 0; f < 1000; ++f) {
                int64_t v = 0;
                for (int c = 0; c < channels; ++c) v += in[size_t(f * channels + c)];
                const int64_t expected = std::clamp<int64_t>(
                    v * filter.gain.numerator / filter.gain.denominator / channels, -32768, 32767);
                ASSERT_EQ(out[size_t(f)], expected) << channels << " channels, v=" << v;
            }
        }
    }
}

TEST(FilterMono, SilenceLeavesThePeakUnset) {
    audio::FilterMono filter;
    // All-zero input gives no loudest frame, so the peak stays 0/0, which Fraction compares as
    // zero.
    filter.transform(block16(std::vector<int16_t>(100, 0), 2));
    EXPECT_EQ(filter.peak.numerator, 0);
    EXPECT_EQ(filter.peak.denominator, 0);
}

TEST(FilterMono, PassesWhatItCannotReadUnchanged) {
    audio::FilterMono filter;
    // No bits per sample, 24-bit samples, three bytes that are not a whole stereo 16-bit frame,
    // and zero channels are each returned as they came.
    audio::Block mp3_bytes{audio::Buffer(10), 10, 0, 0};
    audio::Block twenty_four_bit{audio::Buffer(12), 2, 24, 44100};
    audio::Block partial_frame{audio::Buffer(3), 2, 16, 44100};
    audio::Block no_channels{audio::Buffer(8), 0, 16, 44100};
    for (const audio::Block& in :
         {audio::Block{}, mp3_bytes, twenty_four_bit, partial_frame, no_channels}) {
        audio::Block out = filter.transform(in);
        // The same data pointer shows the block was passed on without a copy.
        EXPECT_EQ(out.data.data(), in.data.data());
        EXPECT_EQ(out.channels, in.channels);
        EXPECT_EQ(out.bits_per_sample, in.bits_per_sample);
    }
}

// PCM at 44.1 or 48 kHz with 16 bits gets 64 kbit/s whatever the channels, while 22.05 kHz or 8
// bits gets 32; ADPCM with no known source bitrate still gets 64. Only the lowercase "mp3" cases
// are decided by the source bitrate.
TEST(BitrateRules, SixtyFourOnlyForRichSources) {
    struct Case {
        const char16_t* format;
        int channels, rate, bits, source_bitrate, expected;
    } cases[] = {
        {u"PCM", 2, 44100, 16, 1411200, 64000},
        {u"PCM", 1, 48000, 16, 768000, 64000},
        {u"PCM", 2, 22050, 16, 705600, 32000},
        {u"PCM", 1, 44100, 8, 352800, 32000},
        {u"ADPCM", 2, 44100, 16, 0, 64000},
        {u"mp3", 2, 44100, 16, 128000, 64000},
        {u"mp3", 2, 44100, 16, 96000, 32000},
        {u"mp3", 1, 44100, 16, 64000, 32000},
        {u"mp3", 1, 44100, 16, 80000, 64000},
        {u"MP3", 1, 44100, 16, 80000, 64000},  // not "mp3": the sample-rate rule
        {u"MP3", 1, 22050, 16, 320000, 32000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(audio::target_bitrate(c.format, c.channels, c.rate, c.bits, c.source_bitrate),
                  c.expected)
            << c.rate << " Hz x" << c.channels << " " << c.bits << " bit, " << c.source_bitrate;
    }
}

}  // namespace
