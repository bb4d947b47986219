/*
 * Tests FileReaderFlac against ffmpeg decodes of fixtures that flac, sox and ffmpeg build once for
 * the whole suite. Native FLAC, Ogg FLAC, ID3-prefixed and zero-total variants must yield exactly
 * the source WAV's samples. Seeks must land on the requested frame. A 24-bit 96 kHz source and a
 * 5.1 source come out as 48 kHz stereo, and corrupt or foreign bytes fail with a specific
 * OpenFailure. Each reader is opened through device_path and read with pull_all, or with seek and
 * pull.
 */
#include "audio/flac/file_reader_flac.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "codec_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

class FlacFiles : public testing::Test {
protected:
    // Runs once for all tests of the suite; the files stay in dir_ until TearDownTestSuite deletes
    // it.
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir;
        // s44.wav holds 132300 stereo frames, as the length checks below show.
        ASSERT_TRUE(make_wav(file("s44.wav"), 44100, 2, 3));
        ASSERT_TRUE(make_wav(file("m22.wav"), 22050, 1, 2));
        ASSERT_TRUE(run("flac -s -o " + q("s44.flac") + " " + q("s44.wav")));
        ASSERT_TRUE(run("flac -s -o " + q("m22.flac") + " " + q("m22.wav")));
        ASSERT_TRUE(run("flac -s --ogg -o " + q("s44.oga") + " " + q("s44.wav")));
        // ffmpeg cannot go back to fill in the sample count inside Ogg.
        ASSERT_TRUE(run("ffmpeg -nostdin -v error -i " + q("s44.wav") + " -c:a flac -f ogg " +
                        q("s44_ffmpeg.oga")));
        // 8 bits are scaled up to 16.
        ASSERT_TRUE(run("sox " + q("m22.wav") + " -b 8 " + q("m22_8bit.flac")));
        // The 8-bit file's reference is sox's own conversion back to 16 bits, so the reader's
        // scaling must match it.
        ASSERT_TRUE(run("sox " + q("m22_8bit.flac") + " -b 16 " + q("m22_8bit.wav")));
        // A tagger's ID3v2 tag in front of the stream.
        std::string id3("ID3\x03\x00\x00\x00\x00\x00\x0A", 10);
        write_bytes(file("id3.flac"), id3 + std::string(10, '\0') + read_bytes(file("s44.flac")));
        // A stream written without going back: STREAMINFO's sample count is 0
        // (36 bits ending its bytes 13 to 17).
        std::string bytes = read_bytes(file("s44.flac"));
        // Offset 8 skips "fLaC" and the 4-byte block header. The high nibble of byte 13 is kept
        // because it belongs to the preceding field; the low 4 bits and bytes 14 to 17 make up the
        // 36-bit count.
        bytes[8 + 13] = static_cast<char>(bytes[8 + 13] & 0xF0);
        for (int i = 14; i < 18; ++i) bytes[8 + static_cast<size_t>(i)] = 0;
        write_bytes(file("no_total.flac"), bytes);
        // 24-bit, 96 kHz: resampled to 48 kHz. One sine of 1 kHz at half scale.
        ASSERT_TRUE(
            run("sox -n -r 96000 -b 24 -c 2 " + q("hi.flac") + " synth 2 sine 1000 vol 0.5"));
        // 5.1 (L R C LFE BL BR), each channel its own tone.
        ASSERT_TRUE(
            run("sox -n -r 48000 -b 16 -c 6 " + q("six.flac") +
                " synth 1 sine 300 sine 500 sine 700 sine 900 sine 1100 sine 1300 vol 0.5"));
    }
    static void TearDownTestSuite() { delete dir_; }
    static fs::path file(const std::string& name) { return dir_->path() / name; }
    static std::string q(const std::string& name) { return "'" + file(name).string() + "'"; }
    static inline testing_support::TempDir* dir_ = nullptr;
};

// The amplitude (full scale 1.0) of a tone at `hz` on one channel.
double tone(const std::vector<int16_t>& s, int channels, int channel, int rate, double hz) {
    double re = 0, im = 0;
    const size_t n = s.size() / static_cast<size_t>(channels);
    for (size_t f = 0; f < n; ++f) {
        const double w = 2 * std::numbers::pi * hz * static_cast<double>(f) / rate;
        re += s[f * channels + channel] * std::cos(w);
        im += s[f * channels + channel] * std::sin(w);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(n) / 32768.0;
}

TEST_F(FlacFiles, StoredSamplesComeOutExactly) {
    struct Case {
        const char *flac, *wav;
        int channels, rate;
    };
    // Each source must match the WAV it was made from, and the ffmpeg Ogg file and no_total.flac
    // must still report the full length.
    for (const Case c : {Case{"s44.flac", "s44.wav", 2, 44100},
                         {"m22.flac", "m22.wav", 1, 22050},
                         {"s44.oga", "s44.wav", 2, 44100},
                         {"s44_ffmpeg.oga", "s44.wav", 2, 44100},
                         {"id3.flac", "s44.wav", 2, 44100},
                         {"no_total.flac", "s44.wav", 2, 44100},
                         {"m22_8bit.flac", "m22_8bit.wav", 1, 22050}}) {
        SCOPED_TRACE(c.flac);
        audio::FileReaderFlac r(device_path(file(c.flac)));
        ASSERT_TRUE(r.is_open());
        EXPECT_EQ(r.open_failure(), audio::OpenFailure::none);
        // 16-bit input at these rates passes through without conversion.
        EXPECT_FALSE(r.converts());
        EXPECT_EQ(r.channels(), c.channels);
        EXPECT_EQ(r.sample_rate(), c.rate);
        EXPECT_EQ(r.bits_per_sample(), 16);
        const std::vector<int16_t> want = ffmpeg_decode(file(c.wav));
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(r.length(), static_cast<int64_t>(want.size()) / c.channels);
        EXPECT_GT(r.bitrate(), 0);
        const Pulled ours = pull_all(r, 5000);
        // pull_all asks for 5000 frames at a time, but no block may exceed kMaxPullFrames.
        EXPECT_LE(ours.max_block_frames, audio::FileReaderFlac::kMaxPullFrames);
        EXPECT_TRUE(ours.samples == want);
        EXPECT_TRUE(r.at_end());
        EXPECT_EQ(r.position(), r.length());
    }
}

TEST_F(FlacFiles, SeekLandsExactlyOnTheSample) {
    for (const char* name : {"s44.flac", "s44_ffmpeg.oga", "no_total.flac"}) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> all = ffmpeg_decode(file("s44.wav"));
        audio::FileReaderFlac r(device_path(file(name)));
        ASSERT_TRUE(r.is_open());
        for (const int64_t at : {int64_t{123457}, int64_t{0}, int64_t{4095}, int64_t{4096},
                                 int64_t{132299}, int64_t{70000}}) {
            SCOPED_TRACE(at);
            r.seek(at);
            EXPECT_EQ(r.position(), at);
            const audio::Block b = r.pull(1000);
            // n is the frames left, capped at 1000, so 132299 leaves 1.
            const int64_t n = std::min<int64_t>(1000, 132300 - at);
            ASSERT_EQ(audio::frames(b), std::min<int64_t>(n, audio::frames(b)));
            ASSERT_GT(audio::frames(b), 0);
            const auto* s = reinterpret_cast<const int16_t*>(b.data.data());
            // The stream is stereo interleaved, hence two values per frame.
            EXPECT_TRUE(std::equal(s, s + audio::frames(b) * 2, all.begin() + at * 2));
        }
        // At the end: nothing more, until a seek back.
        r.seek(r.length());
        EXPECT_TRUE(r.at_end());
        EXPECT_TRUE(r.pull(100).empty());
        r.seek(1);
        EXPECT_FALSE(r.at_end());
        EXPECT_EQ(audio::frames(r.pull(1)), 1);
    }
}

TEST_F(FlacFiles, HighResolutionIsResampledToAnEncoderRate) {
    audio::FileReaderFlac r(device_path(file("hi.flac")));
    ASSERT_TRUE(r.is_open());
    EXPECT_TRUE(r.converts());
    EXPECT_EQ(r.sample_rate(), 48000);
    EXPECT_EQ(r.channels(), 2);
    // Two seconds at 96 kHz are reported in 48 kHz frames: 96000.
    EXPECT_EQ(r.length(), 96000);
    EXPECT_DOUBLE_EQ(r.duration_seconds(), 2.0);
    const Pulled all = pull_all(r, 4096);
    ASSERT_EQ(all.samples.size(), 96000u * 2);
    EXPECT_EQ(all.sample_rate, 48000);
    EXPECT_NEAR(tone(all.samples, 2, 0, 48000, 1000), 0.5, 0.005);
    // Near-zero energy at 1200 Hz shows resampling added no spurious tone.
    EXPECT_LT(tone(all.samples, 2, 0, 48000, 1200), 0.005);
    // A seek maps to the source frame and starts the resampler afresh: after
    // its first few samples the output matches the linear decode.
    r.seek(30000);
    EXPECT_EQ(r.position(), 30000);
    const Pulled rest = pull_all(r, 4096);
    ASSERT_EQ(rest.samples.size(), (96000u - 30000) * 2);
    const std::vector<int16_t> tail(all.samples.begin() + 30000 * 2, all.samples.end());
    // The first 400 values (200 frames) are skipped while the restarted resampler settles, and 2
    // LSB of difference is allowed after that.
    EXPECT_LE(max_difference(std::vector<int16_t>(tail.begin() + 400, tail.end()),
                             std::vector<int16_t>(rest.samples.begin() + 400, rest.samples.end())),
              2);
}

TEST_F(FlacFiles, SurroundIsFoldedToStereo) {
    audio::FileReaderFlac r(device_path(file("six.flac")));
    ASSERT_TRUE(r.is_open());
    EXPECT_TRUE(r.converts());
    EXPECT_EQ(r.channels(), 2);
    EXPECT_EQ(r.sample_rate(), 48000);
    EXPECT_EQ(r.length(), 48000);
    const Pulled all = pull_all(r, 4096);
    ASSERT_EQ(all.samples.size(), 48000u * 2);
    // Front at full level, centre and backs at -3 dB, LFE gone; the sum of
    // one side's weights (1 + 2 x 0.707) scaled to 1.
    const double g = 0.5 / (1 + std::sqrt(2.0)), h = g * std::sqrt(0.5);
    const struct {
        double hz, left, right;
    } tones[] = {{300, g, 0}, {500, 0, g}, {700, h, h}, {900, 0, 0}, {1100, h, 0}, {1300, 0, h}};
    for (const auto& t : tones) {
        SCOPED_TRACE(t.hz);
        EXPECT_NEAR(tone(all.samples, 2, 0, 48000, t.hz), t.left, 0.002);
        EXPECT_NEAR(tone(all.samples, 2, 1, 48000, t.hz), t.right, 0.002);
    }
}

TEST_F(FlacFiles, OtherBytesAreRefusedWithAReason) {
    const std::string flac = read_bytes(file("s44.flac"));
    // 42 bytes are the marker plus STREAMINFO with no audio. Bytes 18 to 20 begin STREAMINFO's
    // sample-rate field, 10 bytes into its body.
    const struct {
        const char* name;
        std::string bytes;
        audio::OpenFailure why;
    } cases[] = {
        {"empty", "", audio::OpenFailure::not_audio},
        {"marker only", "fLaC", audio::OpenFailure::damaged},
        {"headers only", flac.substr(0, 42), audio::OpenFailure::damaged},
        {"zero rate", flac.substr(0, 18) + std::string(3, '\0') + flac.substr(21),
         audio::OpenFailure::damaged},
        {"wav", read_bytes(file("s44.wav")), audio::OpenFailure::not_audio},
        {"ogg without flac", "OggS" + std::string(200, '\0'), audio::OpenFailure::not_audio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(file("bad.flac"), c.bytes);
        audio::FileReaderFlac r(device_path(file("bad.flac")));
        EXPECT_FALSE(r.is_open());
        EXPECT_EQ(r.open_failure(), c.why);
        // A reader that failed to open acts as empty: at the end, length 0, empty pulls, and pump
        // returns false.
        EXPECT_TRUE(r.at_end());
        EXPECT_EQ(r.length(), 0);
        EXPECT_TRUE(r.pull(100).empty());
        EXPECT_FALSE(r.pump(100));
    }
    audio::FileReaderFlac missing(device_path(file("missing.flac")));
    // A file that does not exist is unreadable, which is distinct from not_audio.
    EXPECT_EQ(missing.open_failure(), audio::OpenFailure::unreadable);
}

TEST_F(FlacFiles, ACutShortFileReadsWhatIsThere) {
    const std::string flac = read_bytes(file("s44.flac"));
    write_bytes(file("cut.flac"), flac.substr(0, flac.size() / 2));
    audio::FileReaderFlac r(device_path(file("cut.flac")));
    ASSERT_TRUE(r.is_open());
    // The length comes from STREAMINFO, so halving the file still reports all 132300 frames.
    EXPECT_EQ(r.length(), 132300);
    const Pulled got = pull_all(r, 4096);
    const std::vector<int16_t> all = ffmpeg_decode(file("s44.wav"));
    ASSERT_GT(got.samples.size(), all.size() / 4);
    ASSERT_LT(got.samples.size(), all.size());
    // Everything except the last 4096 frames read must equal the reference's start.
    EXPECT_TRUE(std::equal(got.samples.begin(), got.samples.end() - 4096 * 2, all.begin()));
    EXPECT_TRUE(r.at_end());
    EXPECT_FALSE(r.pump(100));
}

}  // namespace
