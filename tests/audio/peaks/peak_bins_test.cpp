// Binning samples into pairs: which pair a sample falls in at awkward rates,
// the encoder's delay and the song's end, and two halves merged.
#include <gtest/gtest.h>

#include <numeric>

#include "audio/peaks/peak_bins.h"

TEST(PeakBins, PairBoundariesAtEveryKindOfRate) {
    struct Case {
        int rate, pps;
        bool whole;
        int64_t samples, pairs;
    };
    const Case cases[] = {
        {44100, 100, false, 44100, 100},  // 441 a pair
        {22050, 100, false, 22050, 100},  // 220.5 a pair: alternately 221 and 220
        {22050, 100, true, 22050, 101},   // 220 a pair, so one pair more
        {8000, 100, false, 1, 1},        {8000, 100, false, 0, 0}, {48000, 7, false, 48000, 7},
        {11025, 48000, true, 10, 10},  // never less than one sample a pair
    };
    for (const Case& c : cases) {
        const audio::PeakScale scale = audio::PeakScale::of(c.rate, c.pps, c.whole);
        EXPECT_EQ(scale.pairs_for(c.samples), c.pairs) << c.rate << " " << c.pps;
        // Consecutive samples never skip a pair.
        for (int64_t s = 1; s < c.samples; ++s)
            ASSERT_LE(scale.pair_of(s) - scale.pair_of(s - 1), 1);
    }
}

TEST(PeakBins, DropsDelayAndTailAndKeepsExtremes) {
    const audio::PeakScale scale{1, 4};  // 4 samples a pair
    // Starts 3 samples before the song (an encoder's delay), ends at sample 10.
    audio::PeakBins bins(scale, -3, 10);
    std::vector<int16_t> samples(16);
    std::iota(samples.begin(), samples.end(), int16_t(-8));  // -8 .. 7
    samples[5] = 30000;                                      // song sample 2
    samples[14] = -30000;                                    // song sample 11: past the end
    bins.add(samples.data(), 16);
    ASSERT_EQ(bins.ranges().size(), 3u);
    EXPECT_EQ(bins.ranges()[0].min, -5);
    EXPECT_EQ(bins.ranges()[0].max, 30000);
    EXPECT_EQ(bins.ranges()[2].min, 3);  // samples 8, 9 only
    EXPECT_EQ(bins.ranges()[2].max, 4);
    EXPECT_EQ(bins.ranges()[2].to_pair(), (audio::PeakPair{0, 0}));
    EXPECT_EQ(bins.ranges()[0].to_pair(), (audio::PeakPair{-1, 117}));
    EXPECT_EQ(audio::PeakRange{}.to_pair(), (audio::PeakPair{0, 0}));  // a pair no sample reached
}

TEST(PeakBins, TwoHalvesMergeIntoTheWhole) {
    const audio::PeakScale scale = audio::PeakScale::of(22050, 100, false);
    std::vector<int16_t> song(22050);
    for (size_t i = 0; i < song.size(); ++i) song[i] = int16_t((i * 7919) % 65536 - 32768);
    audio::PeakBins whole(scale, 0);
    whole.add(song.data(), int64_t(song.size()));
    // Split inside a pair.
    audio::PeakBins first(scale, 0), second(scale, 10001);
    first.add(song.data(), 10001);
    second.add(song.data() + 10001, int64_t(song.size()) - 10001);
    EXPECT_EQ(first.settled(), scale.pair_of(10001));
    std::vector<audio::PeakRange> merged(whole.ranges().size());
    for (const audio::PeakBins* b : {&first, &second})
        for (size_t i = 0; i < b->ranges().size(); ++i)
            merged[size_t(b->first_pair()) + i].merge(b->ranges()[i]);
    for (size_t i = 0; i < merged.size(); ++i) {
        EXPECT_EQ(merged[i].min, whole.ranges()[i].min) << i;
        EXPECT_EQ(merged[i].max, whole.ranges()[i].max) << i;
    }
}

TEST(PeakBins, MonoMixIsTheFloorOfTheMean) {
    const int16_t stereo[] = {32767, 32767, -32768, -32768, -1, 0, 3, -6};
    int16_t mono[4];
    audio::mix_to_mono(stereo, 2, 4, mono);
    EXPECT_EQ(std::vector<int16_t>(mono, mono + 4), (std::vector<int16_t>{32767, -32768, -1, -2}));
    const int16_t three[] = {1, 1, -1, -1, -1, 1};
    audio::mix_to_mono(three, 3, 2, mono);
    EXPECT_EQ(mono[0], 0);   // 1/3
    EXPECT_EQ(mono[1], -1);  // -1/3
}

// The extremes of a pair wherever they sit in its run: in the first, middle
// or last of eight samples taken together, or in the few left over behind them.
TEST(PeakBins, ExtremesAnywhereInAPairOfAnyLength) {
    for (int64_t length : {1, 7, 8, 9, 16, 23, 441}) {
        for (int64_t at = 0; at < length; ++at) {
            for (int16_t extreme : {int16_t(-20000), int16_t(20000)}) {
                std::vector<int16_t> run(size_t(length), 100);
                run[size_t(at)] = extreme;
                audio::PeakBins bins(audio::PeakScale{1, length}, 0);
                bins.add(run.data(), length);
                ASSERT_EQ(bins.ranges().size(), 1u);
                const audio::PeakRange r = bins.ranges()[0];
                const int16_t others = length == 1 ? extreme : int16_t(100);
                EXPECT_EQ(r.min, std::min(extreme, others)) << length << " " << at;
                EXPECT_EQ(r.max, std::max(extreme, others)) << length << " " << at;
            }
        }
    }
}
