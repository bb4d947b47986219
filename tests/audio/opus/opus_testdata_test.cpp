// Every Opus file of the shared test data, judged by its manifest row: valid
// ones open with the channels (folded to at most two), 48 kHz and the length
// ffprobe saw; broken ones are refused or read to their end; Opus inside
// other containers is refused.
#include <gtest/gtest.h>

#include "audio/opus/file_reader_opus.h"
#include "codec_support.h"
#include "manifest_rows.h"
#include "read_to_end.h"

namespace fs = std::filesystem;

namespace {

// The pre-skip in the file's OpusHead (0 when there is none).
int pre_skip(const fs::path& file) {
    const std::string head = codec_support::read_bytes(file).substr(0, 200);
    const size_t at = head.find("OpusHead");
    if (at == std::string::npos || at + 12 > head.size()) return 0;
    return static_cast<uint8_t>(head[at + 10]) | static_cast<uint8_t>(head[at + 11]) << 8;
}

TEST(OpusTestdata, EveryOpusFileOpensOrIsRefusedByItsRow) {
    int opened = 0, checked = 0;
    for (const manifest::Row& row : manifest::rows()) {
        const auto probe = manifest::probe_of(row.what);
        if (!row.file.ends_with(".opus") && !(probe && probe->codec == "opus")) continue;
        SCOPED_TRACE(row.file + " [" + row.validity + "] " + row.what.substr(0, 120));
        ++checked;
        audio::FileReaderOpus r(codec_support::device_path(fs::path(TL_TESTDATA_DIR) / row.file));
        if (row.other_codec()) {
            EXPECT_FALSE(r.is_open());
            continue;
        }
        if (!r.is_open()) {
            EXPECT_NE(r.open_failure(), audio::OpenFailure::none);
            if (row.valid() && probe && probe->seconds && probe->codec == "opus")
                ADD_FAILURE() << "refused as " << static_cast<int>(r.open_failure());
            continue;
        }
        ++opened;
        r.bitrate();
        EXPECT_TRUE(manifest::read_to_end(r)) << "stalled before its end";
        if (!row.valid()) continue;
        // A sound file delivers every frame its length promised.
        EXPECT_EQ(r.position(), r.length());
        if (!probe || !probe->seconds) continue;
        EXPECT_EQ(r.channels(), std::min(probe->channels, 2));
        EXPECT_EQ(r.sample_rate(), 48000);
        // ffprobe's duration of an Opus file still holds the pre-skip.
        EXPECT_NEAR(static_cast<double>(r.length()),
                    *probe->seconds * 48000 - pre_skip(fs::path(TL_TESTDATA_DIR) / row.file),
                    0.0005 * 48000 + 1);
    }
    EXPECT_GT(checked, 10) << "shared test data missing at " << TL_TESTDATA_DIR;
    EXPECT_GT(opened, 8);
}

}  // namespace
