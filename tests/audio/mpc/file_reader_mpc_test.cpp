/*
 * Checks the Musepack reader in two ways: a float-to-16-bit conversion table, and files made once
 * per suite by encoding generated WAVs with mpcenc into a shared temporary directory. The decoded
 * files are compared with ffmpeg's decode after ffmpeg's leading delay is dropped. Other tests
 * show that position counts frames already decoded rather than handed out, that a seek keeps those
 * pending frames, and that foreign or broken input leaves the reader closed and empty.
 */
#include "audio/mpc/file_reader_mpc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "codec_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

TEST(MpcConversion, ClipsLikeTheFixedPointOutput) {
    // The expected values scale by 32768, round toward minus infinity and clip: 0.5 gives 16384,
    // -1/65536 gives -0.5 and so -1, and 1.0 gives 32768, which clips to 32767.
    const std::pair<float, int16_t> cases[] = {
        {-1.0f, -32768},
        {-1.5f, -32768},
        {1.0f, 32767},
        {7.0f, 32767},
        {0.5f, 16384},
        {0.0f, 0},
        {-1.0f / 65536, -1},  // toward minus infinity
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(audio::mpc_to_s16(in), out) << in;
}

// ffmpeg hands out the synthesis filter's delay in front of the audio.
constexpr size_t kFfmpegDelay = 481;

class MpcFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The files are 3 s stereo at 44100 Hz and 2 s mono at 32000 Hz, which gives the 132300
        // and 64000 frames expected below.
        dir_ = new testing_support::TempDir;
        ASSERT_TRUE(make_wav(file("s44.wav"), 44100, 2, 3));
        ASSERT_TRUE(make_wav(file("m32.wav"), 32000, 1, 2));
        for (const char* name : {"s44", "m32"})
            ASSERT_TRUE(run("mpcenc --silent --quality 6 " + q(std::string(name) + ".wav") + " " +
                            q(std::string(name) + ".mpc")));
    }
    static void TearDownTestSuite() { delete dir_; }
    static fs::path file(const std::string& name) { return dir_->path() / name; }
    static std::string q(const std::string& name) { return "'" + file(name).string() + "'"; }
    static inline testing_support::TempDir* dir_ = nullptr;
};

TEST_F(MpcFiles, OpensAndDecodesLikeFfmpeg) {
    for (const auto& [name, ch, rate, frames_total] :
         {std::tuple{"s44.mpc", 2, 44100, 132300}, {"m32.mpc", 1, 32000, 64000}}) {
        SCOPED_TRACE(name);
        audio::FileReaderMpc r(device_path(file(name)));
        ASSERT_TRUE(r.is_open());
        EXPECT_EQ(r.channels(), ch);
        EXPECT_EQ(r.sample_rate(), rate);
        EXPECT_EQ(r.length(), frames_total);
        EXPECT_GT(r.bitrate(), 16000);
        // The total must be the exact length, with no delay padding kept.
        const Pulled ours = pull_all(r, 1000);
        EXPECT_EQ(ours.samples.size(), static_cast<size_t>(frames_total) * ch);
        EXPECT_TRUE(r.at_end());
        const std::vector<int16_t> theirs = ffmpeg_decode(file(name));
        ASSERT_GT(theirs.size(), kFfmpegDelay * ch);
        // ffmpeg's first kFfmpegDelay frames are dropped, multiplied by the channel count because
        // samples are interleaved, so that both decodes start on the same frame.
        EXPECT_GT(snr_db(std::vector<int16_t>(theirs.begin() + kFfmpegDelay * ch, theirs.end()),
                         ours.samples),
                  60.0);
    }
}

TEST_F(MpcFiles, PositionRunsAheadByOneDecodedFrame) {
    audio::FileReaderMpc r(device_path(file("s44.mpc")));
    const audio::Block first = r.pull(100);
    EXPECT_EQ(first.length(), 400u);
    const int64_t decoded = r.position();
    // One pull decodes a whole frame, so position() passes the 100 frames handed out but stays
    // within 1152.
    EXPECT_GT(decoded, 100);
    EXPECT_LE(decoded, 1152);
    // The rest of that frame comes next, without decoding more.
    const audio::Block rest = r.pull(100000);
    EXPECT_EQ(audio::frames(rest), decoded - 100);
    EXPECT_EQ(r.position(), decoded);
}

TEST_F(MpcFiles, SeekKeepsWhatIsPending) {
    audio::FileReaderMpc r(device_path(file("s44.mpc")));
    const audio::Block first = r.pull(100);
    const int64_t left = r.position() - 100;
    // The seek moves position() at once, but the rest of the first decoded frame still comes out
    // first; after it, output starts at frame 44100.
    r.seek(44100);
    EXPECT_EQ(r.position(), 44100);
    EXPECT_EQ(audio::frames(r.pull(100000)), left);  // from before the seek
    const Pulled after = pull_all(r, 4096);
    EXPECT_EQ(after.samples.size(), (132300u - 44100) * 2);
    const std::vector<int16_t> all = ffmpeg_decode(file("s44.mpc"));
    EXPECT_GT(snr_db(std::vector<int16_t>(all.begin() + (kFfmpegDelay + 44100) * 2, all.end()),
                     after.samples),
              60.0);
}

TEST_F(MpcFiles, RefusesOtherFiles) {
    write_bytes(file("junk.mpc"), "MPCK" + std::string(2000, 'x'));
    write_bytes(file("mp_plus.mpc"), "MP+" + std::string(40, '\x07'));
    write_bytes(file("empty.mpc"), "");
    // Each of these must leave the reader closed, at its end and pulling nothing, whether the file
    // is junk after a Musepack magic, an MP+ header, empty, a WAV or missing.
    for (const char* name : {"junk.mpc", "mp_plus.mpc", "empty.mpc", "s44.wav", "missing.mpc"}) {
        audio::FileReaderMpc r(device_path(file(name)));
        EXPECT_FALSE(r.is_open()) << name;
        EXPECT_TRUE(r.at_end());
        EXPECT_TRUE(r.pull(100).empty());
    }
}

}  // namespace
