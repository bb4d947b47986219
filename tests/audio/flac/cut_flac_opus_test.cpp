// The whole conversion job on FLAC and Opus sources: tunelathe-cut makes a
// ringtone of seconds 2 to 4, and the decoded MP3 holds exactly that stretch
// of the song, found by its loudness.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "codec_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

// TL_BINARY_DIR comes from the build; the test skips when the tool is not there.
const std::string kCut = std::string(TL_BINARY_DIR) + "/tools/tunelathe_cut/tunelathe-cut";

TEST(CutFlacOpus, TheRingtoneHoldsTheMarkedSeconds) {
    if (!fs::exists(kCut)) GTEST_SKIP() << "tunelathe-cut is not built";
    testing_support::TempDir dir;
    const auto file = [&](const std::string& name) { return dir.path() / name; };
    const auto q = [&](const std::string& name) { return "'" + file(name).string() + "'"; };
    // An 8-second song is turned into four sources: FLAC, 24-bit 96 kHz FLAC, Ogg FLAC and Opus.
    ASSERT_TRUE(make_song(file("song.wav"), 8));
    ASSERT_TRUE(run("flac -s -o " + q("song.flac") + " " + q("song.wav")));
    ASSERT_TRUE(run("sox " + q("song.wav") + " -b 24 -r 96000 " + q("song96.flac")));
    ASSERT_TRUE(run("flac -s --ogg -o " + q("song.oga") + " " + q("song.wav")));
    ASSERT_TRUE(run("opusenc --quiet --bitrate 128 " + q("song.wav") + " " + q("song.opus")));
    constexpr int kRate = 8000;
    // The reference and every ringtone are decoded the same way, mono at 8 kHz, so find_in
    // compares like with like.
    const std::vector<int16_t> whole = ffmpeg_decode_mono(file("song.wav"), kRate);
    for (const char* name : {"song.flac", "song96.flac", "song.oga", "song.opus"}) {
        SCOPED_TRACE(name);
        // Removing the old ringtone first means a stale file cannot pass for a new one.
        fs::remove(file("ring.mp3"));
        // q("") is the temp directory, so the relative input and output names resolve there.
        const std::string cmd = "cd " + q("") + " && '" + kCut + "' " + name +
                                " -s 2 -e 4 -q -o ring.mp3 >/dev/null 2>&1";
        ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
        const std::vector<int16_t> ring = ffmpeg_decode_mono(file("ring.mp3"), kRate);
        const double found = find_in(whole, ring, kRate, 2, 1);
        EXPECT_NEAR(found, 2.0, 0.03);
        // The end is the found start plus the ringtone's length in seconds, and it gets twice the
        // start's tolerance.
        EXPECT_NEAR(found + static_cast<double>(ring.size()) / kRate, 4.0, 0.06);
    }
}

}  // namespace
