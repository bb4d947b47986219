// Every Opus file of the shared test data, judged by its manifest row (see
// format_sweep.h); Opus decodes at 48 kHz.
#include <gtest/gtest.h>

#include "audio/opus/file_reader_opus.h"
#include "codec_support.h"
#include "format_sweep.h"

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
    const manifest::SweepCount n = manifest::sweep_format<audio::FileReaderOpus>(
        {"opus",
         {".opus"},
         [](const manifest::Probe&) { return 48000; },
         [](const manifest::Row& row, const manifest::Probe& p, int rate) {
             // ffprobe's duration of an Opus file still holds the pre-skip.
             return *p.seconds * rate - pre_skip(fs::path(TL_TESTDATA_DIR) / row.file);
         }});
    EXPECT_GT(n.checked, 10) << "shared test data missing at " << TL_TESTDATA_DIR;
    EXPECT_GT(n.opened, 8);
}

}  // namespace
