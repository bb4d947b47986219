// tunelathe-cut --peaks / --waveform / --info, run as a user runs them: the
// JSON against peaks computed from the decoded samples, the picture's size,
// and no file at all (nor a changed one) when the input cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "codec_support.h"
#include "support/temp_dir.h"
#include "tools/tunelathe_cut/cut_options.h"

namespace fs = std::filesystem;

namespace {

const std::string kCut = std::string(TL_BINARY_DIR) + "/tools/tunelathe_cut/tunelathe-cut";

// Runs the tool; its exit status and standard output.
int run_cut(const std::string& args, std::string* out = nullptr) {
    std::string text;
    FILE* p = popen((kCut + " " + args + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return -1;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    const int status = pclose(p);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<int> numbers(const std::string& list) {
    std::vector<int> v;
    for (const char* p = list.c_str(); *p;) {
        char* end = nullptr;
        v.push_back(int(std::strtol(p, &end, 10)));
        p = *end == ',' ? end + 1 : end;
        if (*end != ',') break;
    }
    return v;
}

}  // namespace

// The JSON is what web waveform viewers read, with the peaks of the decoded
// samples: pairs of exactly samples_per_pixel mono samples, upper bytes.
TEST(CutPeaks, JsonMatchesTheDecodedSamples) {
    testing_support::TempDir dir;
    const fs::path wav = dir.path() / "song.wav";
    ASSERT_TRUE(codec_support::make_song(wav, 5));
    const fs::path json = dir.path() / "song.json";
    ASSERT_EQ(
        run_cut("'" + wav.string() + "' --peaks '" + json.string() + "' --pixels-per-second 50"),
        0);
    const std::string text = testing_support::read_file(json);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        text, m,
        std::regex(
            R"(\{"version":2,"channels":1,"sample_rate":44100,"samples_per_pixel":882,"bits":8,"length":(\d+),"data":\[([-\d,]*)\]\}\n)")))
        << text.substr(0, 200);
    const std::vector<int> data = numbers(m[2]);
    ASSERT_EQ(data.size(), 2 * std::stoul(m[1]));
    ASSERT_EQ(std::stoul(m[1]), (5 * 44100 + 881) / 882u);

    const std::vector<int16_t> pcm = codec_support::ffmpeg_decode(wav);
    for (size_t pair = 0; pair < data.size() / 2; ++pair) {
        int lo = 32767, hi = -32768;
        for (size_t f = pair * 882; f < std::min(pcm.size() / 2, (pair + 1) * 882); ++f) {
            const int mono = (pcm[2 * f] + pcm[2 * f + 1]) >> 1;
            lo = std::min(lo, mono);
            hi = std::max(hi, mono);
        }
        ASSERT_EQ(data[2 * pair], lo >> 8) << pair;
        ASSERT_EQ(data[2 * pair + 1], hi >> 8) << pair;
    }
}

TEST(CutPeaks, WaveformPictureAndInfo) {
    testing_support::TempDir dir;
    const fs::path wav = dir.path() / "song.wav";
    ASSERT_TRUE(codec_support::make_song(wav, 3));
    const fs::path mp3 = dir.path() / "song.mp3";
    ASSERT_TRUE(codec_support::run("ffmpeg -nostdin -v error -y -i '" + wav.string() +
                                   "' -metadata title='Grüße ♪' -metadata artist=Zoë '" +
                                   mp3.string() + "'"));
    const fs::path png = dir.path() / "wave.png";
    ASSERT_EQ(run_cut("'" + mp3.string() + "' --waveform '" + png.string() + "' --size 300x64"), 0);
    const std::string bytes = testing_support::read_file(png);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    const auto be32 = [&](size_t at) {
        return (uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) |
               (uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 300u);
    EXPECT_EQ(be32(20), 64u);

    std::string out;
    ASSERT_EQ(run_cut("'" + mp3.string() + "' --info", &out), 0);
    EXPECT_NE(out.find("title:       Grüße ♪\n"), std::string::npos) << out;
    EXPECT_NE(out.find("artist:      Zoë\n"), std::string::npos) << out;
    ASSERT_EQ(run_cut("'" + wav.string() + "' --info", &out), 0);
    EXPECT_NE(out.find("title:       song (the file name"), std::string::npos) << out;
}

// An unreadable input makes no file and leaves an old one as it was; bad
// option values are refused before anything runs.
TEST(CutPeaks, FailuresLeaveNoFile) {
    testing_support::TempDir dir;
    const fs::path junk = dir.path() / "junk.mp3";
    testing_support::write_file(junk, std::string(3000, 'j'));
    const fs::path json = dir.path() / "old.json";
    testing_support::write_file(json, "old");
    EXPECT_EQ(run_cut("'" + junk.string() + "' --peaks '" + json.string() + "' --waveform '" +
                      (dir.path() / "w.png").string() + "'"),
              1);
    EXPECT_EQ(testing_support::read_file(json), "old");
    EXPECT_FALSE(fs::exists(dir.path() / "w.png"));

    const fs::path wav = dir.path() / "song.wav";
    ASSERT_TRUE(codec_support::make_song(wav, 1));
    // A folder that does not exist: the write fails, nothing is left behind.
    EXPECT_EQ(
        run_cut("'" + wav.string() + "' --peaks '" + (dir.path() / "no/such.json").string() + "'"),
        1);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 3u);  // junk.mp3, old.json, song.wav

    for (const char* bad : {"--size 0x10", "--size 10", "--size 10x1", "--pixels-per-second 0",
                            "--pixels-per-second 1e3", "--peaks x.json --start 1 --end 2"}) {
        cut::CutOptions options;
        std::string error;
        std::vector<std::string> args{"in.wav", "--waveform", "w.png"};
        std::string rest = bad;
        for (size_t at = 0; at != std::string::npos;) {
            const size_t space = rest.find(' ', at);
            args.push_back(rest.substr(at, space == std::string::npos ? space : space - at));
            at = space == std::string::npos ? space : space + 1;
        }
        EXPECT_FALSE(cut::parse_options(args, options, error)) << bad;
    }
}

// Ogg Vorbis peaks come from libavcodec's decoder where it loads; where it
// does not (here a file named as the library that is none, found first),
// the reader's own decode (Tremor) makes the same peaks, a rounding step
// apart at most.
TEST(CutPeaks, OggVorbisWithoutLibavcodecStillHasItsPeaks) {
    testing_support::TempDir dir;
    const fs::path wav = dir.path() / "song.wav";
    ASSERT_TRUE(codec_support::make_song(wav, 25));  // long enough for two halves
    const fs::path ogg = dir.path() / "song.ogg";
    ASSERT_TRUE(
        codec_support::run("oggenc -Q -q 4 -o '" + ogg.string() + "' '" + wav.string() + "'"));
    const fs::path no_library = dir.path() / "lib";
    fs::create_directory(no_library);
    testing_support::write_file(no_library / "libavcodec.so.59", "not a library");

    std::vector<int> data[2];
    for (int without = 0; without < 2; ++without) {
        const fs::path json = dir.path() / ("peaks" + std::to_string(without) + ".json");
        // A cache of each run's own, so the second decodes too.
        std::string env = "env XDG_CACHE_HOME='" + (dir.path() / json.stem()).string() + "' ";
        if (without) env += "LD_LIBRARY_PATH='" + no_library.string() + "' ";
        ASSERT_EQ(std::system((env + kCut + " '" + ogg.string() + "' --peaks '" + json.string() +
                               "' 2>/dev/null")
                                  .c_str()),
                  0);
        const std::string text = testing_support::read_file(json);
        const size_t at = text.find("\"data\":[");
        ASSERT_NE(at, std::string::npos);
        data[without] = numbers(text.substr(at + 8));
    }
    ASSERT_EQ(data[0].size(), data[1].size());
    EXPECT_EQ(data[0].size(), 2 * size_t(2500));
    int most = 0;
    for (size_t i = 0; i < data[0].size(); ++i)
        most = std::max(most, std::abs(data[0][i] - data[1][i]));
    EXPECT_LE(most, 1);
    // The two decoders round apart somewhere in 25 seconds of this song: the
    // first run did use libavcodec.
    EXPECT_NE(data[0], data[1]);
}
