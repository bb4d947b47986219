// MP3 files as people have them (variable and average bitrate, with and
// without an information frame, behind an ID3v2 tag, MPEG-1, 2 and 2.5),
// encoded from a song whose loudness never repeats: the length we report and
// a 30 s ringtone cut at 100 s are checked against ffmpeg's decode of the
// same file and against the song itself. The ringtone carries its Info frame,
// as saved by default: without it every player plays the encoder's own lead
// (1105 samples, 100 ms at 11.025 kHz) before the fragment.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/job/conversion_job.h"
#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

constexpr double kSongSeconds = 135;
constexpr int kRate = 8000;  // of the decodes compared; 5 ms envelopes need no more

struct Encoding {
    const char* name;
    const char* command;  // %in and %out stand for the files
};

const Encoding kEncodings[] = {
    {"cbr128", "lame --quiet -b 128 %in %out"},
    {"lame_v0", "lame --quiet -V0 %in %out"},
    {"lame_v2_id3v2", "lame --quiet -V2 --add-id3v2 --tt 'A title' %in %out"},
    {"lame_v6", "lame --quiet -V6 %in %out"},
    {"lame_abr128", "lame --quiet --abr 128 %in %out"},
    {"lame_v4_no_xing", "lame --quiet -t -V4 %in %out"},
    {"ffmpeg_q2", "ffmpeg -nostdin -v error -y -i %in -c:a libmp3lame -q:a 2 %out"},
    {"mpeg2_22k_vbr", "lame --quiet -V4 --resample 22.05 %in %out"},
    {"mpeg25_11k_vbr", "lame --quiet -V6 --resample 11.025 -m m %in %out"},
};

std::string command_for(const Encoding& e, const fs::path& in, const fs::path& out) {
    std::string c = e.command;
    c.replace(c.find("%in"), 3, "'" + in.string() + "'");
    c.replace(c.find("%out"), 4, "'" + out.string() + "'");
    return c;
}

class Mp3Timing : public testing::TestWithParam<Encoding> {
protected:
    void SetUp() override {
        song_ = dir_.path() / "song.wav";
        mp3_ = dir_.path() / (std::string(GetParam().name) + ".mp3");
        ASSERT_TRUE(make_song(song_, kSongSeconds));
        ASSERT_TRUE(run(command_for(GetParam(), song_, mp3_)));
    }

    testing_support::TempDir dir_;
    fs::path song_, mp3_;
};

TEST_P(Mp3Timing, LengthIsTheDecodedLength) {
    auto source = audio::open_audio_source(device_path(mp3_));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->format_name(), u"mp3");
    EXPECT_NEAR(source->reader()->duration_seconds(), ffmpeg_seconds(mp3_), 0.1);
}

TEST_P(Mp3Timing, CutAt100sLiesAt100sOfTheSong) {
    auto source = audio::open_audio_source(device_path(mp3_));
    ASSERT_TRUE(source);
    audio::AudioReader& reader = *source->reader();
    reader.seek_seconds(100);
    const int64_t start = reader.position();
    EXPECT_NEAR(reader.position_seconds(), 100, 0.03);
    reader.seek_seconds(130);
    const int64_t end = reader.position();
    EXPECT_NEAR(reader.position_seconds(), 130, 0.03);

    const fs::path ring = dir_.path() / "ring.mp3";
    audio::ConversionJob job(std::move(source), device_path(ring), start, end);
    audio::SaveOptions options = audio::SaveOptions::plain();
    options.info_frame = true;
    job.set_options(options);
    ASSERT_EQ(job.cannot_start(), audio::JobFailure::none);
    ASSERT_TRUE(job.start());
    job.wait_for_end();
    ASSERT_EQ(job.outcome(), audio::JobOutcome::completed);

    const std::vector<int16_t> cut = ffmpeg_decode_mono(ring, kRate);
    const double found = find_in(ffmpeg_decode_mono(song_, kRate), cut, kRate, 100, 3);
    const double length = double(cut.size()) / kRate;
    EXPECT_NEAR(found, 100, 0.06);
    EXPECT_NEAR(found + length, 130, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Encodings, Mp3Timing, testing::ValuesIn(kEncodings),
                         [](const testing::TestParamInfo<Encoding>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
