// Every FLAC file of the shared test data, judged by its manifest row (see
// format_sweep.h); FLAC reads at a rate the player takes.
#include <gtest/gtest.h>

#include "audio/convert/pcm_converter.h"
#include "audio/flac/file_reader_flac.h"
#include "format_sweep.h"

namespace {

TEST(FlacTestdata, EveryFlacFileOpensOrIsRefusedByItsRow) {
    const manifest::SweepCount n = manifest::sweep_format<audio::FileReaderFlac>(
        {"flac",
         {".flac", ".oga", ".oggflac"},
         [](const manifest::Probe& p) { return audio::PcmConverter::output_rate_for(p.rate); },
         [](const manifest::Row&, const manifest::Probe& p, int rate) {
             return *p.seconds * rate;
         }});
    EXPECT_GT(n.checked, 60) << "shared test data missing at " << TL_TESTDATA_DIR;
    EXPECT_GT(n.opened, 40);
}

}  // namespace
