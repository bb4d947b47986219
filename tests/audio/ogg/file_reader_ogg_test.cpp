/*
 * Checks the Ogg Vorbis reader on files that oggenc makes once per suite from generated WAVs in a
 * shared temporary directory, plus a chain of two links in different formats. Tests compare
 * decodes with ffmpeg by signal-to-noise ratio and check the cap on frames per pull, exact seeks
 * by frame and by seconds, the format of each block across links, a stream without audio, and
 * refusal of input that is not Vorbis.
 */
#include "audio/ogg/file_reader_ogg.h"

#include <gtest/gtest.h>

#include "codec_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

class OggFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir;
        ASSERT_TRUE(make_wav(file("s44.wav"), 44100, 2, 3));
        ASSERT_TRUE(make_wav(file("m44.wav"), 44100, 1, 3));
        ASSERT_TRUE(make_wav(file("s22.wav"), 22050, 2, 2));
        for (const char* name : {"s44", "m44", "s22"})
            ASSERT_TRUE(run("oggenc -Q -q 4 -o " + q(std::string(name) + ".ogg") + " " +
                            q(std::string(name) + ".wav")));
        // Two streams one after the other: mono 44100 Hz, then stereo 22050 Hz.
        write_bytes(file("chained.ogg"), read_bytes(file("m44.ogg")) + read_bytes(file("s22.ogg")));
    }
    static void TearDownTestSuite() { delete dir_; }
    static fs::path file(const std::string& name) { return dir_->path() / name; }
    static std::string q(const std::string& name) { return "'" + file(name).string() + "'"; }
    static inline testing_support::TempDir* dir_ = nullptr;
};

TEST_F(OggFiles, StereoAndMonoOpenAndDecodeLikeFfmpeg) {
    for (const auto& [name, ch] : {std::pair{"s44.ogg", 2}, {"m44.ogg", 1}}) {
        SCOPED_TRACE(name);
        audio::FileReaderOgg r(device_path(file(name)));
        ASSERT_TRUE(r.is_open());
        EXPECT_EQ(r.channels(), ch);
        EXPECT_EQ(r.sample_rate(), 44100);
        EXPECT_EQ(r.bits_per_sample(), 16);
        EXPECT_EQ(r.length(), 132300);
        EXPECT_GT(r.bitrate(), 0);
        // 132300 frames at 44100 Hz is exactly 3.0 s.
        EXPECT_DOUBLE_EQ(r.duration_seconds(), 3.0);
        const Pulled ours = pull_all(r, 4096);
        EXPECT_EQ(ours.channels, ch);
        EXPECT_EQ(ours.samples.size(), 132300u * ch);
        // ffmpeg's decode is compared with no offset, so this reader's output begins at the same
        // frame as ffmpeg's.
        EXPECT_GT(snr_db(ffmpeg_decode(file(name)), ours.samples), 60.0);
        EXPECT_TRUE(r.at_end());
        EXPECT_EQ(r.position(), r.length());
    }
}

TEST_F(OggFiles, PullHandsOutAtMost8192Frames) {
    audio::FileReaderOgg r(device_path(file("s44.ogg")));
    for (int i = 0; i < 20; ++i) {
        const audio::Block b = r.pull(100000);
        ASSERT_FALSE(b.empty());
        EXPECT_LE(audio::frames(b), 8192);
        EXPECT_EQ(b.channels, 2);
        EXPECT_EQ(b.sample_rate, 44100);
    }
}

TEST_F(OggFiles, SeekMovesToTheFrame) {
    audio::FileReaderOgg r(device_path(file("s44.ogg")));
    r.seek(44100);
    EXPECT_EQ(r.position(), 44100);
    const Pulled rest = pull_all(r, 4096);
    const std::vector<int16_t> all = ffmpeg_decode(file("s44.ogg"));
    // After seek(44100) the rest matches ffmpeg's decode minus its first 44100 stereo frames,
    // sample for sample in count.
    ASSERT_EQ(rest.samples.size(), all.size() - 44100 * 2);
    EXPECT_GT(snr_db(std::vector<int16_t>(all.begin() + 44100 * 2, all.end()), rest.samples), 60.0);
    r.seek_seconds(0.5);
    // 0.5 s at 44100 Hz is frame 22050.
    EXPECT_EQ(r.position(), 22050);
}

TEST_F(OggFiles, ChainedFileReadsEveryLinkInItsOwnFormat) {
    audio::FileReaderOgg r(device_path(file("chained.ogg")));
    ASSERT_TRUE(r.is_open());
    // Channels and rate come from the first link, but length() adds the frames of both links.
    EXPECT_EQ(r.channels(), 1);
    EXPECT_EQ(r.sample_rate(), 44100);
    EXPECT_EQ(r.length(), 132300 + 44100);
    int64_t mono = 0, stereo = 0;
    // Each block carries the channels and rate of the link it came from, so its format tells which
    // link produced it.
    for (audio::Block b = r.pull(4096); !b.empty(); b = r.pull(4096)) {
        if (b.channels == 1) {
            EXPECT_EQ(stereo, 0) << "the first link comes first";
            EXPECT_EQ(b.sample_rate, 44100);
            mono += audio::frames(b);
        } else {
            EXPECT_EQ(b.channels, 2);
            EXPECT_EQ(b.sample_rate, 22050);
            stereo += audio::frames(b);
        }
    }
    EXPECT_EQ(mono, 132300);
    EXPECT_EQ(stereo, 44100);
}

TEST_F(OggFiles, StreamWithoutAudioIsEmptyNotACrash) {
    // Its duration is 0, which the library's own bitrate would divide by.
    ASSERT_TRUE(run("sox -n -r 44100 -b 16 -c 1 " + q("none.wav") + " trim 0 0"));
    ASSERT_TRUE(run("oggenc -Q -o " + q("none.ogg") + " " + q("none.wav")));
    audio::FileReaderOgg r(device_path(file("none.ogg")));
    // Opening is allowed to fail here; if it succeeds, the file must read as empty, with a bitrate
    // of zero or more.
    if (!r.is_open()) return;
    EXPECT_EQ(r.length(), 0);
    EXPECT_GE(r.bitrate(), 0);
    EXPECT_TRUE(r.at_end());
    EXPECT_TRUE(r.pull(4096).empty());
}

TEST_F(OggFiles, RefusesWhatIsNotVorbis) {
    write_bytes(file("junk.ogg"), std::string(3000, 'O'));
    write_bytes(file("empty.ogg"), "");
    // The first pages only: the setup header is missing.
    write_bytes(file("cut.ogg"), read_bytes(file("s44.ogg")).substr(0, 60));
    // Every input, including the file cut after 60 bytes, must leave the reader closed and at its
    // end, with pull giving nothing and pump returning false.
    for (const char* name : {"junk.ogg", "empty.ogg", "cut.ogg", "s44.wav", "missing.ogg"}) {
        audio::FileReaderOgg r(device_path(file(name)));
        EXPECT_FALSE(r.is_open()) << name;
        EXPECT_TRUE(r.at_end());
        EXPECT_TRUE(r.pull(100).empty());
        EXPECT_FALSE(r.pump(100));
    }
}

}  // namespace
