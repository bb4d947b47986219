// Every FLAC file of the shared test data, judged by its manifest row: valid
// ones open with the channels (folded to at most two), rate and length
// ffprobe saw; broken ones are refused or read to their end; FLAC inside
// other containers is refused.
#include <gtest/gtest.h>

#include "audio/convert/pcm_converter.h"
#include "audio/flac/file_reader_flac.h"
#include "codec_support.h"
#include "manifest_rows.h"
#include "read_to_end.h"

namespace fs = std::filesystem;

namespace {

TEST(FlacTestdata, EveryFlacFileOpensOrIsRefusedByItsRow) {
    int opened = 0, checked = 0;
    for (const manifest::Row& row : manifest::rows()) {
        const auto probe = manifest::probe_of(row.what);
        const bool flac_name = row.file.ends_with(".flac") || row.file.ends_with(".oga") ||
                               row.file.ends_with(".oggflac");
        if (!flac_name && !(probe && probe->codec == "flac")) continue;
        SCOPED_TRACE(row.file + " [" + row.validity + "] " + row.what.substr(0, 120));
        ++checked;
        audio::FileReaderFlac r(codec_support::device_path(fs::path(TL_TESTDATA_DIR) / row.file));
        if (row.other_codec()) {
            EXPECT_FALSE(r.is_open());
            continue;
        }
        if (!r.is_open()) {
            EXPECT_NE(r.open_failure(), audio::OpenFailure::none);
            // A valid file with a FLAC marker and a known length must open.
            if (row.valid() && probe && probe->seconds && probe->codec == "flac")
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
        EXPECT_EQ(r.sample_rate(), audio::PcmConverter::output_rate_for(probe->rate));
        EXPECT_NEAR(static_cast<double>(r.length()), *probe->seconds * r.sample_rate(),
                    0.0005 * r.sample_rate() + 1);
    }
    EXPECT_GT(checked, 60) << "shared test data missing at " << TL_TESTDATA_DIR;
    EXPECT_GT(opened, 40);
}

}  // namespace
