// Every WAV file of the shared test data through open_audio_source, judged by
// its manifest row: a valid file of a codec we read opens with at most two
// channels at an encoder rate and the length ffprobe saw; a valid file of a
// codec we lack is refused as unsupported; a broken one is refused with a
// reason or read to its end without a stall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "audio/convert/pcm_converter.h"
#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "host/core/text.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    std::string file, what, validity;
};

std::vector<Row> wav_rows() {
    std::vector<Row> rows;
    std::ifstream in(fs::path(TL_TESTDATA_DIR) / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
        if (cols.size() >= 8 && cols[0].ends_with(".wav"))
            rows.push_back({cols[0], cols[6], cols[7]});
    }
    return rows;
}

// The codecs of ours, by ffprobe's names (pcm_f24le is its name for 24 valid
// bits in a 4-byte integer container).
const std::set<std::string> kOurs = {"pcm_u8",    "pcm_s16le", "pcm_s24le",     "pcm_s32le",
                                     "pcm_f24le", "pcm_f32le", "pcm_f64le",     "pcm_alaw",
                                     "pcm_mulaw", "adpcm_ms",  "adpcm_ima_wav", "gsm_ms"};

// Pumps the way the conversion job does and counts the frames that come out.
int64_t drive(audio::AudioSource& source, bool& stalled) {
    struct Count : audio::DataSink {
        void on_data(const audio::Block& b) override { n += audio::frames(b); }
        int64_t n = 0;
    } sink;
    audio::AudioReader& r = *source.reader();
    audio::connect(*source.output(), &sink);
    stalled = false;
    for (int step = 0; step < 100000 && !r.at_end(); ++step) {
        const int64_t before = r.position();
        r.pump(std::max<int64_t>(1, std::min<int64_t>(r.length() - before, 5000)));
        if (r.position() == before && !r.at_end()) {
            stalled = true;
            break;
        }
    }
    audio::connect(*source.output(), nullptr);
    return sink.n;
}

TEST(WavTestdata, EveryWavIsJudgedByItsRow) {
    const auto rows = wav_rows();
    if (rows.empty()) GTEST_SKIP() << "no shared test data at " << TL_TESTDATA_DIR;
    static const std::regex re(R"(wav/(\w+), (\d+) ch, (\d+) Hz(, ([\d.]+) s)?)");
    int converted = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file + " [" + row.validity + "]");
        audio::OpenFailure why = audio::OpenFailure::none;
        auto source = audio::open_audio_source(
            codec_support::device_path(fs::path(TL_TESTDATA_DIR) / row.file), &why);
        std::smatch m;
        const bool probed = std::regex_search(row.what, m, re);
        const std::string codec = probed ? m[1].str() : "";
        const int channels = probed ? std::stoi(m[2]) : 0;
        const int rate = probed ? std::stoi(m[3]) : 0;
        const bool valid = row.validity == "valid" || row.validity == "valid-edge";
        // GSM is read as the handheld wrote it: mono at 8000 Hz.
        const bool ours = kOurs.count(codec) && !(codec == "gsm_ms" && rate != 8000);

        if (!source) {
            EXPECT_NE(why, audio::OpenFailure::none);
            EXPECT_NE(why, audio::OpenFailure::unreadable);
            if (valid && ours) ADD_FAILURE() << "refused, " << int(why);
            if (valid && probed && !ours) EXPECT_EQ(why, audio::OpenFailure::unsupported);
            continue;
        }
        bool stalled = false;
        const int64_t out_frames = drive(*source, stalled);
        EXPECT_FALSE(stalled) << "the reader stopped short of its end without saying so";
        if (!valid || !ours) continue;

        const audio::AudioReader& r = *source->reader();
        const std::string format = host::utf16_to_utf8(source->format_name());
        const bool as_stored = format == "PCM" || format == "ADPCM" || format == "GSM";
        EXPECT_EQ(r.channels(), std::min(channels, 2)) << format;
        EXPECT_EQ(r.sample_rate(), as_stored ? rate : audio::PcmConverter::output_rate_for(rate))
            << format;
        if (m[5].matched) {
            EXPECT_NEAR(r.duration_seconds(), std::stod(m[5]), r.seconds_from_units(1) + 0.0015)
                << format;
        }
        if (!as_stored) {
            ++converted;
            // The converted output lasts exactly as long as the file's frames.
            EXPECT_EQ(out_frames, (r.length() * r.sample_rate() + rate / 2) / rate) << format;
        }
    }
    EXPECT_GT(converted, 10) << "the WAVs beyond 16-bit PCM were read";
}

}  // namespace
