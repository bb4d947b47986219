// tunelathe-cut --play and --preview, heard through the headless sound output,
// which records what it played.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "audio/encoder/peer_tools.h"
#include "support/temp_dir.h"
#include "tools/tunelathe_cut/cut_options.h"

namespace {

namespace fs = std::filesystem;

const std::string kCut = std::string(TL_BINARY_DIR) + "/tools/tunelathe_cut/tunelathe-cut";
constexpr int kRate = 8000;

class TunelatheCutPlayTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kCut)) GTEST_SKIP() << "tunelathe-cut is not built";
        // 12 s of mono at one constant level: what is heard shows the gain itself.
        peers::write_wav(dir_.path() / "Level.wav", 1, kRate, 16,
                         std::vector<int16_t>(12 * kRate, 10000));
    }
    // Plays at `speed` times real time (0: as fast as the data comes);
    // returns the samples the device played.
    std::vector<int16_t> play(const std::string& args, int* status, std::string* out = nullptr,
                              const char* speed = "2") {
        const fs::path record = dir_.path() / "heard.wav";
        fs::remove(record);
        const std::string said = peers::run(
            "cd " + peers::quote(dir_.path()) + " && TUNELATHE_AUDIO=headless " +
                "TUNELATHE_AUDIO_SPEED=" + speed + " TUNELATHE_AUDIO_RECORD=" +
                peers::quote(record) + " " +
                peers::quote(kCut) + " Level.wav " + args + " 2>&1",
            status);
        if (out) *out = said;
        const std::string wav = testing_support::read_file(record);
        std::vector<int16_t> samples;
        for (size_t i = 44; i + 1 < wav.size(); i += 2)
            samples.push_back(int16_t(uint8_t(wav[i]) | uint8_t(wav[i + 1]) << 8));
        return samples;
    }
    testing_support::TempDir dir_;
};

// The fragment plays whole and ends on its last frame, at any pace of the
// output: as fast as it is fed (every window test runs so) as at real time.
TEST_F(TunelatheCutPlayTest, PlaysExactlyTheFragment) {
    for (const char* speed : {"0", "2"}) {
        int status = 0;
        std::string out;
        const auto heard = play("-s 2 -e 5.5 --play", &status, &out, speed);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out, "playing 2.0 s to 5.5 s\n");
        EXPECT_EQ(heard.size(), size_t(3.5 * kRate)) << "at speed " << speed;
        EXPECT_EQ(std::count(heard.begin(), heard.end(), 10000), long(heard.size())) << "plain level";
    }
}

// The previews of the exact panels: 4 s from the start fading out over the
// second half, and the 4 s before the end fading in over the first half.
TEST_F(TunelatheCutPlayTest, PlaysEachPreviewOnce) {
    const struct {
        const char* args;
        int first_second;                               // where the preview starts in the file
        double seconds;                                 // how long it is
        std::vector<std::pair<double, int16_t>> level;  // seconds into the preview, sample
    } cases[] = {
        {"-s 1 -e 9 --preview start", 1, 4, {{0, 10000}, {2.0, 10000}, {3.0, 5000}, {3.5, 2500}}},
        {"-s 1 -e 9 --preview end",
         5,
         4,
         {{0, 0}, {0.5, 2500}, {1.0, 5000}, {2.0, 10000}, {3.9, 10000}}},
        {"-s 7 -e 9 -P end", 7, 2, {{0, 0}, {1.0, 5000}, {1.9, 9500}}},  // never before the start
    };
    for (const auto& c : cases) {
        int status = 0;
        std::string out;
        const auto heard = play(c.args, &status, &out, "0");
        EXPECT_EQ(status, 0) << c.args << ": " << out;
        ASSERT_GT(heard.size(), size_t(1.9 * kRate)) << c.args;
        for (const auto& [at, value] : c.level) {
            const auto frame = size_t(at * kRate);
            ASSERT_LT(frame, heard.size()) << c.args;
            EXPECT_EQ(heard[frame], value) << c.args << " at " << at << " s";
        }
        EXPECT_EQ(heard.size(), size_t(c.seconds * kRate)) << c.args;
        EXPECT_NE(out.find("playing " + std::to_string(c.first_second) + ".0 s"), std::string::npos)
            << out;
    }
}

TEST_F(TunelatheCutPlayTest, CtrlCStopsAtOnce) {
    const fs::path record = dir_.path() / "heard.wav";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(dir_.path().c_str()) != 0) _exit(99);
        setenv("TUNELATHE_AUDIO", "headless", 1);
        setenv("TUNELATHE_AUDIO_SPEED", "1", 1);
        setenv("TUNELATHE_AUDIO_RECORD", record.c_str(), 1);
        execl(kCut.c_str(), kCut.c_str(), "Level.wav", "-s", "0", "-e", "12", "--play", "-q",
              static_cast<char*>(nullptr));
        _exit(98);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto sent = std::chrono::steady_clock::now();
    kill(child, SIGINT);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(500));
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 130);
    const auto played = fs::file_size(record) - 44;
    EXPECT_GT(played, 0u);
    EXPECT_LT(played, 2u * kRate * 2) << "it played on after Ctrl-C";
}

TEST(CutPlayOptions, RefusesMixedRequests) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"a.wav", "-s", "1", "-e", "2", "--play", "--preview", "end"},
         "give --play or --preview, not both"},
        {{"a.wav", "-s", "1", "-e", "2", "--preview", "middle"}, "bad value for --preview"},
        {{"a.wav", "-s", "1", "-e", "2", "-p", "-o", "x.mp3"}, "--output has no use"},
    };
    for (const auto& c : cases) {
        cut::CutOptions options;
        std::string error;
        EXPECT_FALSE(cut::parse_options(c.args, options, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    cut::CutOptions options;
    std::string error;
    ASSERT_TRUE(cut::parse_options({"a.wav", "-s", "1", "-e", "2", "-P", "start"}, options, error));
    EXPECT_EQ(options.preview, "start");
}

}  // namespace
