// Every real file of the shared test data through open_audio_source: valid
// files open with the format, channels, rate and length ffprobe saw; broken
// ones are refused or read to their end without a crash or a stall.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "host/core/text.h"

using audio::frames;

namespace fs = std::filesystem;

namespace {

struct Row {
    std::string file, what, validity;
};

std::vector<Row> manifest() {
    std::vector<Row> rows;
    std::ifstream in(fs::path(TL_TESTDATA_DIR) / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
        if (cols.size() >= 8) rows.push_back({cols[0], cols[6], cols[7]});
    }
    return rows;
}

// What ffprobe saw: "family/codec, N ch, R Hz[, D s]".
struct Probe {
    std::string codec;
    int channels = 0, rate = 0;
    std::optional<double> seconds;
};

std::optional<Probe> probe_of(const std::string& what) {
    static const std::regex re(R"((\w+)/(\w+), (\d+) ch, (\d+) Hz(, ([\d.]+) s)?)");
    std::smatch m;
    if (!std::regex_search(what, m, re)) return std::nullopt;
    Probe p{m[2], std::stoi(m[3]), std::stoi(m[4]), std::nullopt};
    if (m[6].matched) p.seconds = std::stod(m[6]);
    return p;
}

// Our format name for what ffprobe saw, or "" for formats outside ours.
std::string expected_format(const Probe& p, const std::string& what) {
    if (p.codec == "mp3" || p.codec == "mp2" || p.codec == "mp1") return "mp3";
    if (p.codec == "vorbis") return "Vorbis";
    if (p.codec == "musepack7" || p.codec == "musepack8") return "MPC";
    if (p.codec == "adpcm_ms") return "ADPCM";
    if (p.codec == "gsm_ms") return "GSM";
    if ((p.codec == "pcm_s16le" || p.codec == "pcm_u8") && what.find("tag=0x0001") != std::string::npos)
        return "PCM";
    return "";
}

// Files whose outcome differs from their label on purpose, and why. They are
// still opened, driven to their end and checked for stalls.
const std::map<std::string, std::string> kOnPurpose = {
    {"mutagen/multipage-setup.ogg", "Tremor refuses its setup header (ffmpeg reports an overread too)"},
    {"taglib/rf64.wav", "RF64 is read by the WAV codec reader, in frames, not as plain PCM"},
    {"tinytag/gsm_6_10.wav", "GSM is taken at 8000 Hz only"},
    {"minimp3/l3-he_mode.bit", "switches between mono and stereo; frames must match the first"},
    {"tinytag/no_audio_data_compressed.wav", "MP3 in WAV with an empty data chunk: no audio at all"},
    {"taglib/multiplex.ogg", "Theora with a Vorbis stream: its audio is read"},
    {"mutagen/sample_length.oggtheora", "Theora with a Vorbis stream: its audio is read"},
};

// What one source gives when driven the way the conversion job drives it:
// pump from the position towards the length in steps until the reader says it
// is at its end; a step that moves nothing while the reader is not at its end
// would hang the job.
struct Drive {
    int64_t frames = 0;
    bool stalled = false;
};

Drive drive(audio::AudioSource& source) {
    struct Count : audio::DataSink {
        void on_data(const audio::Block& b) override { frames += audio::frames(b); }
        int64_t frames = 0;
    } sink;
    audio::AudioReader& r = *source.reader();
    audio::connect(*source.output(), &sink);
    Drive d;
    for (int step = 0; step < 100000 && !r.at_end(); ++step) {
        const int64_t before = r.position();
        r.pump(std::max<int64_t>(1, std::min<int64_t>(r.length() - before, 5000)));
        if (r.position() == before && !r.at_end()) {
            d.stalled = true;
            break;
        }
    }
    audio::connect(*source.output(), nullptr);
    d.frames = sink.frames;
    return d;
}

// Sample frames ffmpeg decodes from a file.
int64_t ffmpeg_frames(const fs::path& file, int channels) {
    return static_cast<int64_t>(codec_support::ffmpeg_decode(file).size()) / std::max(channels, 1);
}

// One frame of each format, in seconds.
double frame_seconds(const std::string& format, const audio::AudioReader& r) {
    const double rate = std::max(r.sample_rate(), 1);
    if (format == "Vorbis") return 2048 / rate;
    if (format == "MPC") return 1152 / rate;
    return r.seconds_from_units(1);  // ADPCM and GSM: one block; PCM: one byte
}

TEST(Testdata, EveryFileIsOpenedOrRefusedSoundly) {
    const auto rows = manifest();
    ASSERT_GT(rows.size(), 300u) << "shared test data missing at " << TL_TESTDATA_DIR;
    int opened = 0, refused = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file + " [" + row.validity + "]");
        const fs::path path = fs::path(TL_TESTDATA_DIR) / row.file;
        auto source = audio::open_audio_source(codec_support::device_path(path));
        const auto probe = probe_of(row.what);
        const std::string want = probe ? expected_format(*probe, row.what) : "";
        const bool valid = row.validity == "valid" || row.validity == "valid-edge";

        if (!source) {
            ++refused;
            if (valid && !want.empty() && !kOnPurpose.count(row.file))
                ADD_FAILURE() << "refused, expected " << want;
            continue;
        }
        ++opened;
        audio::AudioReader& r = *source->reader();
        const std::string format = host::utf16_to_utf8(source->format_name());
        const Drive d = drive(*source);
        EXPECT_FALSE(d.stalled) << "the reader stopped short of its end without saying so";
        if (kOnPurpose.count(row.file)) continue;
        if (row.validity == "no-audio" || row.validity.rfind("other-codec", 0) == 0) {
            EXPECT_EQ(d.frames, 0) << "opened as " << format;
            continue;
        }
        if (!valid || want.empty()) continue;

        EXPECT_EQ(format, want);
        EXPECT_EQ(r.channels(), probe->channels);
        EXPECT_EQ(r.sample_rate(), probe->rate);
        if (!probe->seconds || format != want) continue;
        if (format == "mp3") {
            // An MP3 length is file bytes at the average bitrate, and ffprobe's
            // duration of a file without an information frame is such an
            // estimate too: compare the decoded frames with ffmpeg's instead.
            // libmad cannot decode a first frame whose bit reservoir lies
            // before it, nor a last frame cut short; ffmpeg fills those in.
            const int64_t theirs = ffmpeg_frames(path, r.channels());
            EXPECT_NEAR(d.frames, theirs, 3 * 1152) << "decoded frames";
            continue;
        }
        EXPECT_NEAR(r.duration_seconds(), *probe->seconds, frame_seconds(format, r) + 0.0015);
    }
    EXPECT_GT(opened, 150);
    EXPECT_GT(refused, 50);
}

// Inputs that once crashed or hung a reader (ours or its library), kept in
// the project's own fixtures: each is refused or read to its end.
TEST(Testdata, RegressionFixturesOpenOrRefuseSoundly) {
    const fs::path folder = fs::path(TL_FIXTURES_DIR) / "audio";
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++replayed;
        auto source = audio::open_audio_source(codec_support::device_path(entry.path()));
        if (!source) continue;
        source->reader()->bitrate();
        EXPECT_FALSE(drive(*source).stalled);
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
