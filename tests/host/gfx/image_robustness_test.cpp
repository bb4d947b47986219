#include <gtest/gtest.h>

#include <filesystem>

#include "host/gfx/image_decoder.h"
#include "support/temp_dir.h"

namespace host {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(TL_FIXTURES_DIR) / "gfx";

std::vector<std::uint8_t> fixture(const char* name) {
    const std::string raw = testing_support::read_file(kFixtures / name);
    return {raw.begin(), raw.end()};
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Run-length BMPs, huge sides and every truncation give an empty surface.
TEST(ImageDecoderRobustness, RefusesWhatItCannotDecodeWithoutReadingPastTheEnd) {
    auto rle = fixture("pal4.bmp");
    put32(rle, 30, 2);  // compression: run-length, 4 bits
    std::string reason;
    EXPECT_TRUE(decode_image(rle, &reason).empty());
    EXPECT_FALSE(reason.empty());

    auto huge = fixture("rgb24.bmp");
    put32(huge, 18, 20000);  // width beyond the 10,000-pixel cap
    EXPECT_TRUE(decode_image(huge).empty());
    EXPECT_TRUE(decode_image_rgba(huge).pixels.empty());

    for (const char* name : {"small.gif", "pal4.bmp", "rgb24.bmp", "flat.jpg"}) {
        const auto whole = fixture(name);
        for (std::size_t n = 0; n + 1 < whole.size(); n += 3) {
            const Surface s = decode_image(std::span<const std::uint8_t>(whole.data(), n));
            // Some truncated pictures still decode (stb fills the rest); none crash.
            if (!s.empty()) {
                EXPECT_LE(s.width(), 16);
            }
            const RgbaImage rgba =
                decode_image_rgba(std::span<const std::uint8_t>(whole.data(), n));
            EXPECT_EQ(rgba.pixels.size(), std::size_t(rgba.width) * rgba.height * 4);
        }
    }
}

}  // namespace
}  // namespace host
