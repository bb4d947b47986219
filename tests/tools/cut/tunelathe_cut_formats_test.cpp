// tunelathe-cut on every input format: --info, the MP3 bitrate rules, and a
// clear refusal of files without audio.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "codec_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using codec_support::run;

// Path of the built tool under the build tree; TL_BINARY_DIR is a compile-time macro.
const std::string kCut = std::string(TL_BINARY_DIR) + "/tools/tunelathe_cut/tunelathe-cut";

struct Result {
    int status;
    std::string out;  // standard output and error together
};

class CutFormats : public testing::Test {
protected:
    // The three source WAVs are made once for the whole suite and shared by every test: stereo and
    // mono at 44100 Hz and mono at 8000 Hz. Tests also reuse names such as in.mp3 and out.mp3 in
    // the same folder.
    static void SetUpTestSuite() {
        // The directory is held on the heap so it outlives single tests; TearDownTestSuite deletes
        // it.
        dir_ = new testing_support::TempDir;
        ASSERT_TRUE(codec_support::make_wav(file("s44.wav"), 44100, 2, 3));
        ASSERT_TRUE(codec_support::make_wav(file("m44.wav"), 44100, 1, 3));
        ASSERT_TRUE(codec_support::make_wav(file("m8.wav"), 8000, 1, 3));
    }
    static void TearDownTestSuite() { delete dir_; }
    static fs::path file(const std::string& name) { return dir_->path() / name; }
    // Single-quotes a path in the folder for the shell; q("") gives the folder itself.
    static std::string q(const std::string& name) { return "'" + file(name).string() + "'"; }

    static Result cut(const std::string& args) {
        // The tool runs inside the scratch folder, so bare names like out.mp3 land there, and 2>&1
        // merges its error output into what popen reads.
        const std::string cmd = "cd " + q("") + " && '" + kCut + "' " + args + " 2>&1";
        // status stays -1 if popen fails.
        Result r{-1, ""};
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
            // pclose returns the wait status, from which WEXITSTATUS takes the exit code.
            r.status = WEXITSTATUS(pclose(p));
        }
        return r;
    }
    void SetUp() override {
        // Skipping in SetUp marks each test as skipped when the binary is absent.
        if (!fs::exists(kCut)) GTEST_SKIP() << "tunelathe-cut is not built";
    }
    static inline testing_support::TempDir* dir_ = nullptr;
};

TEST_F(CutFormats, InfoTellsWhatTheSourceHolds) {
    // --cbr -b 128 fixes the bitrate --info must report, and --tt sets the title it must show as
    // the name.
    ASSERT_TRUE(run("lame -t --cbr -b 128 --id3v1-only --tt 'Blue Song' " + q("s44.wav") + " " +
                    q("song.mp3")));
    const Result r = cut("song.mp3 --info");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* line : {"format:      mp3\n", "channels:    2\n", "sample rate: 44100 Hz\n",
                             "bits:        16\n", "bitrate:     128000 bit/s\n",
                             "name:        Blue Song\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    EXPECT_NE(r.out.find("bytes of the file, 3.0"), std::string::npos) << r.out;

    // 3000 bytes of plain text that no reader accepts; exit status 1 is the tool's refusal.
    codec_support::write_bytes(file("notes.txt"), std::string(3000, 'n'));
    const Result refused = cut("notes.txt --info");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("no reader accepts notes.txt"), std::string::npos) << refused.out;
}

// Each case pairs a source bitrate and channel mode with the bitrate the cut must report: stereo
// at 128 and 96 give 64 and 32, mono at 64 and 80 give 32 and 64.
TEST_F(CutFormats, MP3BitrateRules) {
    struct Case {
        const char* lame;
        const char* wav;
        const char* kbps;
    } cases[] = {
        {"-b 128", "s44.wav", "64 kbit/s"},
        {"-b 96", "s44.wav", "32 kbit/s"},
        {"-b 64 -m m", "m44.wav", "32 kbit/s"},
        {"-b 80 -m m", "m44.wav", "64 kbit/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lame);
        ASSERT_TRUE(run(std::string("lame -t --cbr ") + c.lame + " " + q(c.wav) + " " + q("in.mp3")));
        // The chosen output bitrate is looked for in the tool's combined output.
        const Result r = cut("in.mp3 -s 0.5 -e 2 -q -f -o out.mp3");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.kbps), std::string::npos) << r.out;
    }
}

TEST_F(CutFormats, EveryFormatCuts) {
    ASSERT_TRUE(run("oggenc -Q -o " + q("in.ogg") + " " + q("s44.wav")));
    ASSERT_TRUE(run("mpcenc --silent " + q("s44.wav") + " " + q("in.mpc")));
    ASSERT_TRUE(run("sox " + q("m8.wav") + " -e ms-adpcm " + q("adpcm.wav")));
    ASSERT_TRUE(run("sox " + q("m8.wav") + " -e gsm-full-rate " + q("gsm.wav")));
    // out.mp3 is removed first so the size check can pass only on a file written by this cut.
    for (const char* name : {"in.ogg", "in.mpc", "adpcm.wav", "gsm.wav"}) {
        SCOPED_TRACE(name);
        fs::remove(file("out.mp3"));
        const Result r = cut(std::string(name) + " -s 1 -e 2.5 -q -o out.mp3");
        ASSERT_EQ(r.status, 0) << r.out;
        // More than 1000 bytes for the 1.5 s between -s 1 and -e 2.5 shows audio frames were
        // written, not just a header.
        EXPECT_GT(fs::file_size(file("out.mp3")), 1000u);
    }
}

TEST_F(CutFormats, FilesWithoutAudioGetAClearMessage) {
    codec_support::write_bytes(file("empty.mp3"), "");
    const Result empty = cut("empty.mp3 -s 0 -e 1 -q");
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.out.find("empty.mp3 is empty"), std::string::npos) << empty.out;
    // --info on an empty file also exits with 1.
    EXPECT_EQ(cut("empty.mp3 --info").status, 1) << "nothing to tell is a failure";
    // An ID3v2 tag and nothing behind it.
    codec_support::write_bytes(file("tag_only.mp3"), std::string("ID3\x03\x00\x00\x00\x00\x00\x10", 10) +
                                                         std::string(16, '\0'));
    const Result tag = cut("tag_only.mp3 -s 0 -e 1 -q");
    EXPECT_EQ(tag.status, 1);
    EXPECT_NE(tag.out.find("cannot read tag_only.mp3"), std::string::npos) << tag.out;
    // A refused input must leave no output file named after it.
    EXPECT_FALSE(fs::exists(file("empty_001.mp3")));
    EXPECT_FALSE(fs::exists(file("tag_only_001.mp3")));
}

// Files that are not audio are refused by --info as by a cut; an extensible
// PCM WAV is a WAV.
TEST_F(CutFormats, InfoRefusesWhatIsNotAudio) {
    std::string noise(100000, '\0');
    uint32_t seed = 3;
    // A fixed-seed linear congruential generator fills the file, so the noise is the same on every
    // run.
    for (char& c : noise) c = char((seed = seed * 1103515245u + 12345u) >> 16);
    codec_support::write_bytes(file("noise.mp3"), noise);
    // An executable under an .mp3 name: the extension alone must not make a file readable.
    codec_support::write_bytes(file("ls.mp3"), codec_support::read_bytes("/bin/ls"));
    for (const char* name : {"noise.mp3", "ls.mp3"}) {
        const Result r = cut(std::string(name) + " --info");
        EXPECT_EQ(r.status, 1) << name << ": " << r.out;
        EXPECT_NE(r.out.find("no reader accepts"), std::string::npos) << r.out;
    }
    const fs::path pop = fs::path(TL_TESTDATA_DIR) / "hound" / "pop.wav";
    // The extensible-WAV sample is optional test data; without it the test ends after the noise
    // checks.
    if (!fs::exists(pop)) return;
    fs::copy_file(pop, file("pop.wav"), fs::copy_options::overwrite_existing);
    const Result r = cut("pop.wav --info");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("format:      PCM\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("length:      200 bytes of the data"), std::string::npos) << r.out;
}

// A VBR MP3 cut from the command line: the ringtone holds seconds 100 to 130
// of the song, found by their loudness, within 60 ms at both ends.
TEST_F(CutFormats, VbrCutLiesWhereAsked) {
    ASSERT_TRUE(codec_support::make_song(file("song.wav"), 135));
    ASSERT_TRUE(run("lame --quiet -V2 " + q("song.wav") + " " + q("vbr.mp3")));
    const Result r = cut("vbr.mp3 -s 100 -e 130 -q -o vbr_ring.mp3");
    ASSERT_EQ(r.status, 0) << r.out;
    constexpr int kRate = 8000;
    const std::vector<int16_t> ring = codec_support::ffmpeg_decode_mono(file("vbr_ring.mp3"), kRate);
    // Both files are decoded to mono at 8000 Hz, and find_in returns where the ringtone starts in
    // the song, in seconds.
    const double found = codec_support::find_in(
        codec_support::ffmpeg_decode_mono(file("song.wav"), kRate), ring, kRate, 100, 3);
    EXPECT_NEAR(found, 100, 0.06);
    // The end is the found start plus the ringtone's length: 240000 samples at 8000 Hz add 30 s,
    // so a start of 100.02 puts the end at 130.02.
    EXPECT_NEAR(found + double(ring.size()) / kRate, 130, 0.06);
}

}  // namespace
