// Every real file of the shared test data through the analysis: each one ends
// (no crash, no stall); a valid file our readers open gets the pairs of all it
// decodes to (an MP3 those of its frame index's time, which keeps the time of
// a frame that fails to decode; an Ogg Vorbis file the peaks of the samples
// its reader decodes), and no file more than its duration asks for. Files no reader takes end as
// unreadable with an empty track.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/peaks/peak_analysis.h"
#include "audio/source/open_audio_source.h"
#include "manifest_rows.h"
#include "peak_reference.h"

namespace fs = std::filesystem;

TEST(PeakTestdata, EveryFileEndsWithPeaksFittingItsLength) {
    const std::vector<manifest::Row> rows = manifest::rows();
    if (rows.empty()) GTEST_SKIP() << "no test data";
    audio::PeakAnalysis::Options options;
    options.use_cache = false;
    int analysed = 0;
    for (const manifest::Row& row : rows) {
        SCOPED_TRACE(row.file + " (" + row.validity + ")");
        const std::u16string path = peaks_test::device_path(fs::path(TL_TESTDATA_DIR) / row.file);
        double duration = -1;
        bool mp3 = false, vorbis = false;
        if (auto source = audio::open_audio_source(path)) {
            duration = source->reader()->duration_seconds();
            mp3 = source->format_name() == u"mp3";
            vorbis = source->format_name() == u"Vorbis";
        }
        audio::PeakAnalysis analysis(options);
        analysis.start(path);
        ASSERT_TRUE(analysis.wait(60000)) << "the analysis stalled";
        const audio::PeakTrack& track = analysis.track();
        EXPECT_TRUE(track.complete());
        if (duration < 0) {
            EXPECT_EQ(analysis.outcome(), audio::PeakOutcome::unreadable);
            EXPECT_EQ(track.filled(), 0);
            continue;
        }
        ++analysed;
        EXPECT_TRUE(analysis.outcome() == audio::PeakOutcome::done ||
                    analysis.outcome() == audio::PeakOutcome::cut_short);
        const double expected = duration * track.pairs_per_second();
        if (row.valid()) {
            const peaks_test::Decoded d = peaks_test::decode_with_source(path);
            const double decoded = mp3 || d.channels == 0 ? expected
                                                          : double(d.samples.size()) / d.channels /
                                                                d.rate * track.pairs_per_second();
            EXPECT_NEAR(double(track.filled()), decoded, 2 + decoded * 0.01);
            // Ogg Vorbis is decoded by libavcodec where it can place the
            // samples, else by the reader: either way the reader's samples.
            if (vorbis) {
                const std::vector<audio::PeakPair> reference = peaks_test::reference_peaks(d, 100);
                const std::vector<audio::PeakPair> ours = track.snapshot();
                EXPECT_LE(peaks_test::mismatch(ours, reference, 1), 0.01);
                EXPECT_EQ(peaks_test::mismatch(ours, reference, 4), 0.0);
            }
        }
        EXPECT_LE(double(track.filled()), expected * 1.05 + 3);
    }
    EXPECT_GT(analysed, 100);
}
