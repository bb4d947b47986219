/*
 * Checks gapless_trim and track_timing. gapless_trim turns a track's priming and duration counts
 * into how many decoded samples to skip and how many to keep, for a decoder that keeps back one
 * frame of 1024. track_timing picks the priming and duration from a track's edit list or iTunes
 * record and scales them to the output rate. Both tests run a table of cases under SCOPED_TRACE,
 * so a failure names its case.
 */
#include "audio/aac/gapless_trim.h"

#include <gtest/gtest.h>

namespace {

// decoded: what the decoder gives (it keeps back one frame of 1024).
TEST(GaplessTrim, PrimingAndDurationInTheDecodersTerms) {
    struct Case {
        const char* what;
        int64_t decoded;
        std::optional<int64_t> priming, duration;
        // skip and length are the expected results. Since the decoder already kept back 1024,
        // priming 2112 leaves 2112 − 1024 = 1088 to skip. With no priming, duration 442024 loses
        // that frame's 1024 and gives 441000.
        int64_t skip, length;
    } cases[] = {
        {"priming of one frame: nothing more to drop", 441344, 1024, 441000, 0, 441000},
        {"longer priming: the rest is dropped", 441344, 2112, 439000, 1088, 439000},
        {"no priming: the first frame's music is lost with it", 441344, 0, 442024, 0, 441000},
        {"nothing said: all of it", 441344, std::nullopt, std::nullopt, 0, 441344},
        {"a duration beyond the data is cut to it", 441344, 2112, 900000, 1088, 440256},
        {"priming beyond the data leaves nothing", 4096, 90000, 100, 4096, 0},
        {"negative priming counts as none", 4096, -5, std::nullopt, 0, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const audio::GaplessTrim t = audio::gapless_trim(c.decoded, 1024, c.priming, c.duration);
        EXPECT_EQ(t.skip, c.skip);
        EXPECT_EQ(t.length, c.length);
    }
}

}  // namespace

#include "audio/aac/track_timing.h"

namespace {

// Which of the track's records says where the music lies, converted to the
// decoder's output rate.
TEST(TrackTiming, TheMostTellingRecordWins) {
    // Every case with an iTunes record shares this one; its 2112 and 400000 are what the second
    // case expects back.
    const audio::ItunesGapless itunes{2112, 500, 400000};
    struct Case {
        const char* what;
        std::optional<audio::EditTrim> edit;
        std::optional<audio::ItunesGapless> itunes;
        int32_t rate;
        std::optional<int64_t> priming, duration;
    } cases[] = {
        {"an edit list skipping priming beats the iTunes record", audio::EditTrim{1024, 10000},
         itunes, 44100, 1024, 441000},
        {"the iTunes record beats a plain edit list", audio::EditTrim{0, 10000}, itunes, 44100,
         2112, 400000},
        {"a plain edit list", audio::EditTrim{0, 10000}, std::nullopt, 44100, 0, 441000},
        {"an open edit runs to the end of the media", audio::EditTrim{1024, 0}, std::nullopt, 44100,
         1024, 442024 - 1024},
        {"nothing: the track's whole duration", std::nullopt, std::nullopt, 44100, 0, 442024},
        {"a doubled output rate doubles the media's counts", audio::EditTrim{1024, 10000},
         std::nullopt, 88200, 2048, 882000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio::Mp4AudioTrack t;
        // With a movie timescale of 1000, an edit's 10000 is 10 s, which at 44100 Hz is the 441000
        // expected; media_duration 442024 is the answer when no record is given.
        t.movie_timescale = 1000;
        t.media_timescale = 44100;
        t.media_duration = 442024;
        t.edit = c.edit;
        t.itunes = c.itunes;
        const audio::TrackTiming timing = audio::track_timing(t, c.rate);
        EXPECT_EQ(timing.priming, c.priming);
        EXPECT_EQ(timing.duration, c.duration);
    }
}

}  // namespace
