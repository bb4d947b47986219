// Every AAC, M4A and MP4 file of the shared test data, judged by its manifest
// row: valid ones open with the channels (two at most), rate and length the
// row gives; other codecs in MP4 are refused as unsupported; broken ones are
// refused or read to their end without a crash, a stall or more frames than
// the reader's length. No file of another format passes for AAC. Then the
// inputs that once broke the reader, kept in the project's fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>

#include "audio/aac/file_reader_aac.h"
#include "codec_support.h"
#include "manifest_rows.h"
#include "read_to_end.h"

using audio::frames;

namespace fs = std::filesystem;

namespace {

std::optional<double> number_after(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return std::nullopt;
    return std::stod(m[1]);
}

// What one reader gives when pumped to its end the way the job does it; a
// seek to the middle and a read from there must not crash either.
manifest::Drive drive(audio::FileReaderAac& r) {
    const manifest::Drive d = manifest::drive_to_end(r, r);
    r.seek(r.length() / 2);
    r.pump(3000);
    return d;
}

// Rows of the formats this reader covers, and the reason when a valid one is
// refused on purpose.
const std::map<std::string, audio::OpenFailure> kRefusedOnPurpose = {
    {"mp4parse-rust/short-cenc.mp4", audio::OpenFailure::unsupported},                  // encrypted
    {"mp4parse-rust/sine-3s-xhe-aac-44khz-mono.mp4", audio::OpenFailure::unsupported},  // USAC
    {"tinytag/mp3_audio.m4a", audio::OpenFailure::unsupported},  // MP3 in MP4
    {"mutagen/adif.aac", audio::OpenFailure::not_audio},         // ADIF: no frames to index
};

TEST(AacTestdata, EveryFileIsJudgedByItsRow) {
    const auto rows = manifest::rows();
    ASSERT_GT(rows.size(), 300u) << "shared test data missing at " << TL_TESTDATA_DIR;
    int opened = 0, ours = 0;
    for (const manifest::Row& row : rows) {
        SCOPED_TRACE(row.file + " [" + row.validity + "] " +
                     row.what.substr(row.what.size() > 160 ? row.what.size() - 160 : 0));
        const fs::path path = fs::path(TL_TESTDATA_DIR) / row.file;
        audio::FileReaderAac r(codec_support::device_path(path));
        const bool mp4 = row.what.find("MP4: atoms") != std::string::npos;
        const bool adts = row.what.find("AAC: ") != std::string::npos;
        const bool aac = row.what.find("mov/aac,") != std::string::npos ||
                         row.what.find("aac/aac,") != std::string::npos;
        const bool valid = row.valid();
        if (!mp4 && !adts) {
            EXPECT_FALSE(r.is_open()) << "another format read as AAC";
            continue;
        }
        ++ours;
        if (const auto it = kRefusedOnPurpose.find(row.file); it != kRefusedOnPurpose.end()) {
            EXPECT_FALSE(r.is_open());
            EXPECT_EQ(r.open_failure(), it->second);
            continue;
        }
        if (row.other_codec()) {
            EXPECT_FALSE(r.is_open());
            EXPECT_EQ(r.open_failure(), audio::OpenFailure::unsupported);
            continue;
        }
        if (row.validity == "no-audio") {
            EXPECT_FALSE(r.is_open());
            continue;
        }
        if (!r.is_open()) {
            EXPECT_FALSE(valid && aac) << "refused: " << int(r.open_failure());
            continue;
        }
        ++opened;
        const int64_t length = r.length();
        const manifest::Drive d = drive(r);
        EXPECT_FALSE(d.stalled);
        EXPECT_LE(d.frames, length);
        if (!valid || !aac) continue;
        EXPECT_EQ(d.frames, length) << "the data ended before the length";

        const auto channels = number_after(row.what, R"((\d+) ch, \d+ Hz)");
        const auto rate = number_after(row.what, R"(\d+ ch, (\d+) Hz)");
        ASSERT_TRUE(channels && rate);
        EXPECT_EQ(r.channels(), std::min(static_cast<int>(*channels), 2));
        EXPECT_EQ(r.sample_rate(), *rate);
        // Lengths: the frames counted in an ADTS file (ffprobe only guesses
        // its length from the bitrate), else ffprobe's duration of the MP4
        // track, within one frame: 1024 frames, twice that where spectral
        // band replication doubles the rate of the sample entry.
        const auto entry_rate = number_after(row.what, R"(stsd: fmt=mp4a,ch=\d+,rate=(\d+))");
        const double frame =
            entry_rate && *entry_rate > 0 && *rate >= 2 * *entry_rate ? 2048 : 1024;
        const double slack = frame + 0.0015 * *rate;
        if (const auto frames = number_after(row.what, R"(ADTS frames=(\d+))")) {
            EXPECT_NEAR(length, *frames * 1024, slack);
        } else if (const auto seconds = number_after(row.what, R"(\d+ ch, \d+ Hz, ([\d.]+) s)")) {
            // A file with a gapless record (iTunSMPB) is shorter than the
            // track; ffmpeg's decode then drops the priming and keeps the
            // padding, which is less than a frame.
            const auto decoded = number_after(row.notes, R"(ffmpeg decodes ([\d.]+) s)");
            const bool near_decode = decoded && std::abs(length - *decoded * *rate) <= slack;
            if (!near_decode) {
                EXPECT_NEAR(length, *seconds * *rate, slack);
            }
        }
    }
    EXPECT_GT(ours, 40);
    EXPECT_GT(opened, 15);
}

// Inputs that once crashed, hung or misled the reader.
TEST(AacTestdata, RegressionFixturesOpenOrRefuseSoundly) {
    const fs::path folder = fs::path(TL_FIXTURES_DIR) / "aac";
    ASSERT_TRUE(fs::exists(folder));
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        audio::FileReaderAac r(codec_support::device_path(entry.path()));
        if (!r.is_open()) continue;
        const int64_t length = r.length();
        const manifest::Drive d = drive(r);
        EXPECT_FALSE(d.stalled);
        EXPECT_LE(d.frames, length);
    }
}

}  // namespace
