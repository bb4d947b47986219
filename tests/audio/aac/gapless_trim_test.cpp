#include "audio/aac/gapless_trim.h"

#include <gtest/gtest.h>

namespace {

// decoded: what the decoder gives (it keeps back one frame of 1024).
TEST(GaplessTrim, PrimingAndDurationInTheDecodersTerms) {
    struct Case {
        const char* what;
        int64_t decoded;
        std::optional<int64_t> priming, duration;
        int64_t skip, length;
    } cases[] = {
        {"priming of one frame: nothing more to drop", 441344, 1024, 441000, 0, 441000},
        {"longer priming: the rest is dropped", 441344, 2112, 439000, 1088, 439000},
        {"no priming: the first frame's music is lost with it", 441344, 0, 442024, 0, 441000},
        {"nothing said: all of it", 441344, std::nullopt, std::nullopt, 0, 441344},
        {"a duration beyond the data is cut to it", 441344, 2112, 900000, 1088, 440256},
        {"priming beyond the data leaves nothing", 4096, 90000, 100, 4096, 0},
        {"negative priming counts as none", 4096, -5, std::nullopt, 0, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GaplessTrim t = gapless_trim(c.decoded, 1024, c.priming, c.duration);
        EXPECT_EQ(t.skip, c.skip);
        EXPECT_EQ(t.length, c.length);
    }
}

}  // namespace
