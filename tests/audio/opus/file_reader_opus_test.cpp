/*
 * Checks the Opus reader on files made once per suite in a shared temporary directory. These are
 * opusenc output from a 48 kHz stereo WAV and a 44.1 kHz mono WAV, their concatenation as a chain,
 * a mapping-family-255 file made by ffmpeg, and a Vorbis file that must be refused. Tests check
 * output at 48 kHz with exact length and no pre-skip, and seeks that land on the asked frame and
 * converge to the plain decode. They also check reading through a chain, a refusal that names its
 * OpenFailure reason, and a truncated file that yields what it holds.
 */
#include "audio/opus/file_reader_opus.h"

#include <gtest/gtest.h>

#include "audio/ogg_page/ogg_page.h"
#include "codec_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

class OpusFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir;
        ASSERT_TRUE(make_wav(file("s48.wav"), 48000, 2, 3));
        ASSERT_TRUE(make_wav(file("m44.wav"), 44100, 1, 2));
        for (const char* name : {"s48", "m44"})
            ASSERT_TRUE(run("opusenc --quiet --bitrate 128 " + q(std::string(name) + ".wav") + " " +
                            q(std::string(name) + ".opus")));
        // Two streams one after the other: stereo, then mono.
        write_bytes(file("chained.opus"),
                    read_bytes(file("s48.opus")) + read_bytes(file("m44.opus")));
        // Mapping family 255: channels without a defined meaning.
        ASSERT_TRUE(run("ffmpeg -nostdin -v error -i " + q("s48.wav") +
                        " -c:a libopus -mapping_family 255 " + q("family255.opus")));
        ASSERT_TRUE(run("oggenc -Q -o " + q("s48.ogg") + " " + q("s48.wav")));
    }
    static void TearDownTestSuite() { delete dir_; }
    static fs::path file(const std::string& name) { return dir_->path() / name; }
    static std::string q(const std::string& name) { return "'" + file(name).string() + "'"; }
    static inline testing_support::TempDir* dir_ = nullptr;
};

// Returns frames from up to but not including to, as interleaved samples; both bounds must lie
// inside the vector, since nothing checks them.
std::vector<int16_t> slice(const std::vector<int16_t>& s, int channels, int64_t from, int64_t to) {
    return {s.begin() + from * channels, s.begin() + to * channels};
}

TEST_F(OpusFiles, OpensAt48kHzWithItsExactLength) {
    struct Case {
        const char *name, *wav;
        int channels;
        int64_t length;
    };
    // m44.wav is 2 s at 44100 Hz, yet its expected length is 96000, which is 2 s at the decoder's
    // 48000 Hz.
    for (const Case c :
         {Case{"s48.opus", "s48.wav", 2, 144000}, {"m44.opus", "m44.wav", 1, 96000}}) {
        SCOPED_TRACE(c.name);
        audio::FileReaderOpus r(device_path(file(c.name)));
        ASSERT_TRUE(r.is_open());
        EXPECT_EQ(r.open_failure(), audio::OpenFailure::none);
        EXPECT_EQ(r.channels(), c.channels);
        EXPECT_EQ(r.sample_rate(), 48000);
        EXPECT_EQ(r.bits_per_sample(), 16);
        EXPECT_EQ(r.length(), c.length);
        EXPECT_GT(r.bitrate(), 64000);
        const Pulled ours = pull_all(r, 5000);
        EXPECT_EQ(ours.channels, c.channels);
        // 5000 frames are requested on each pull, yet no block may exceed kMaxPullFrames.
        EXPECT_LE(ours.max_block_frames, audio::FileReaderOpus::kMaxPullFrames);
        ASSERT_EQ(static_cast<int64_t>(ours.samples.size()), c.length * c.channels);
        // Pre-skip and the encoder's resampler delay are gone: the decode is
        // time-aligned with the source.
        const std::vector<int16_t> source = ffmpeg_decode(file(c.wav), "");
        // The stereo source is already at 48 kHz and is used as it is; the mono source is
        // resampled to 48000 Hz by ffmpeg so that it lines up with the decode.
        const std::vector<int16_t> at48 =
            c.channels == 1 ? ffmpeg_decode_mono(file(c.wav), 48000) : source;
        EXPECT_GT(snr_db(at48, ours.samples), 20.0);
        EXPECT_TRUE(r.at_end());
        EXPECT_EQ(r.position(), r.length());
    }
}

TEST_F(OpusFiles, SeekLandsOnTheFrameAndConverges) {
    audio::FileReaderOpus r(device_path(file("s48.opus")));
    const std::vector<int16_t> all = pull_all(r, 4096).samples;
    ASSERT_EQ(all.size(), 144000u * 2);
    // 123457 falls on no round boundary, 0 goes back after a full read, and 143000 leaves only
    // 1000 frames.
    for (const int64_t at : {int64_t{123457}, int64_t{0}, int64_t{48000}, int64_t{143000}}) {
        SCOPED_TRACE(at);
        r.seek(at);
        EXPECT_EQ(r.position(), at);
        EXPECT_FALSE(r.at_end());
        const Pulled rest = pull_all(r, 4096);
        ASSERT_EQ(static_cast<int64_t>(rest.samples.size()), (144000 - at) * 2);
        // Opus decodes from a pre-roll: close at once, near-identical after
        // the decoder's state has converged (within 100 ms).
        const int64_t n = std::min<int64_t>(4800, 144000 - at);
        EXPECT_GT(snr_db(slice(all, 2, at, at + n), slice(rest.samples, 2, 0, n)), 15.0);
        if (144000 - at > 9600) {
            EXPECT_GT(
                snr_db(slice(all, 2, at + 4800, 144000), slice(rest.samples, 2, 4800, 144000 - at)),
                50.0);
        }
    }
    // Seeking to length() puts the reader at its end, and the later seek back to 10 must clear
    // that state.
    r.seek(r.length());
    EXPECT_TRUE(r.at_end());
    EXPECT_EQ(r.position(), r.length());
    EXPECT_TRUE(r.pull(100).empty());
    r.seek(10);
    EXPECT_FALSE(r.at_end());
    EXPECT_EQ(r.position(), 10);
}

TEST_F(OpusFiles, ChainedFileReadsThroughEveryLink) {
    audio::FileReaderOpus r(device_path(file("chained.opus")));
    ASSERT_TRUE(r.is_open());
    EXPECT_EQ(r.channels(), 2);
    EXPECT_EQ(r.length(), 144000 + 96000);
    const Pulled all = pull_all(r, 4096);
    // The mono second link also comes out in two channels, so the total is 240000 frames of 2
    // samples each.
    EXPECT_EQ(all.samples.size(), (144000u + 96000) * 2);
    EXPECT_EQ(all.channels, 2);
    // 192000 is 48000 frames into the second link, which leaves its last 48000 frames.
    r.seek(144000 + 48000);
    EXPECT_EQ(r.position(), 144000 + 48000);
    EXPECT_EQ(pull_all(r, 4096).samples.size(), 48000u * 2);
}

TEST_F(OpusFiles, OtherFilesAreRefusedWithAReason) {
    std::string zeroed_head = read_bytes(file("s48.opus"));
    // The OpusHead after its magic (version, channels, rates ...) zeroed, the
    // page's checksum made right again.
    audio::OggPageHeader page;
    ASSERT_TRUE(audio::parse_ogg_page_header(reinterpret_cast<const uint8_t*>(zeroed_head.data()),
                                             zeroed_head.size(), page));
    // Zeroes 11 bytes of the first page's body, starting 8 bytes in, right after the magic.
    std::fill_n(zeroed_head.begin() + page.header_bytes + 8, 11, '\0');
    const uint32_t crc = audio::ogg_page_crc(reinterpret_cast<const uint8_t*>(zeroed_head.data()),
                                             page.header_bytes + page.body_bytes);
    // The new checksum goes into bytes 22 to 25 of the page, least significant byte first, where
    // the Ogg page header keeps it. The page then reads as intact, and the zeroed fields alone
    // cause the failure.
    for (int i = 0; i < 4; ++i) zeroed_head[22 + i] = static_cast<char>(crc >> (8 * i));
    const struct {
        const char* name;
        std::string bytes;
        audio::OpenFailure why;
    } cases[] = {
        {"empty", "", audio::OpenFailure::not_audio},
        {"vorbis", read_bytes(file("s48.ogg")), audio::OpenFailure::not_audio},
        {"wav", read_bytes(file("s48.wav")), audio::OpenFailure::not_audio},
        {"zeroed head", zeroed_head, audio::OpenFailure::damaged},
        {"headers only", read_bytes(file("s48.opus")).substr(0, 200), audio::OpenFailure::damaged},
        {"family 255", read_bytes(file("family255.opus")), audio::OpenFailure::unsupported},
    };
    // The same file name is rewritten for each case; a refused file must also report length 0 and
    // make pump return false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(file("bad.opus"), c.bytes);
        audio::FileReaderOpus r(device_path(file("bad.opus")));
        EXPECT_FALSE(r.is_open());
        EXPECT_EQ(r.open_failure(), c.why);
        EXPECT_TRUE(r.at_end());
        EXPECT_EQ(r.length(), 0);
        EXPECT_TRUE(r.pull(100).empty());
        EXPECT_FALSE(r.pump(100));
    }
    audio::FileReaderOpus missing(device_path(file("missing.opus")));
    // A path that cannot be read is reported apart from content that is not audio.
    EXPECT_EQ(missing.open_failure(), audio::OpenFailure::unreadable);
}

TEST_F(OpusFiles, ACutShortFileReadsWhatIsThere) {
    const std::string bytes = read_bytes(file("s48.opus"));
    write_bytes(file("cut.opus"), bytes.substr(0, bytes.size() / 2));
    audio::FileReaderOpus r(device_path(file("cut.opus")));
    ASSERT_TRUE(r.is_open());
    const Pulled got = pull_all(r, 4096);
    // Half of the bytes must give more than a quarter of the frames, and never more than length()
    // reports.
    EXPECT_GT(got.samples.size(), 144000u / 4 * 2);
    EXPECT_LE(static_cast<int64_t>(got.samples.size()), r.length() * 2);
    EXPECT_TRUE(r.at_end());
    EXPECT_FALSE(r.pump(100));
}

}  // namespace
