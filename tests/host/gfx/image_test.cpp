/*
 * Tests the image decoder on GIF, BMP and JPEG fixtures, on bytes pulled through an ImageSource
 * with short reads, and on JPEG data made in memory by the stb encoder, including a truncated copy
 * that must be refused. It also checks that save_png writes a surface that decodes back to
 * identical pixels, and that it refuses an empty surface or a missing folder without leaving
 * anything behind.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "host/gfx/image_decoder.h"
#include "host/gfx/png_writer.h"
#include "support/temp_dir.h"

namespace host {
namespace {

// TL_FIXTURES_DIR is supplied to the build and points at the test image folder.
const std::filesystem::path kFixtures = std::filesystem::path(TL_FIXTURES_DIR) / "gfx";

// Every fixture is the same 4 x 3 picture: red, green, blue in the top row,
// white elsewhere, a black bottom-right pixel.
TEST(ImageDecoder, DecodesGifAndBmpFixturesToTheSamePixels) {
    for (const char* name : {"small.gif", "pal4.bmp", "rgb24.bmp"}) {
        std::string reason;
        const Surface s = decode_image_file(kFixtures / name, &reason);
        ASSERT_EQ(s.size(), Size(4, 3)) << name << ": " << reason;
        EXPECT_EQ(s.at(0, 0), rgb(255, 0, 0)) << name;
        EXPECT_EQ(s.at(1, 0), rgb(0, 255, 0)) << name;
        EXPECT_EQ(s.at(2, 0), rgb(0, 0, 255)) << name;
        EXPECT_EQ(s.at(3, 0), kWhite) << name;
        EXPECT_EQ(s.at(0, 2), kWhite) << name;
        EXPECT_EQ(s.at(3, 2), kBlack) << name;
    }
    // The JPEG fixture is a separate 16-by-8 picture whose bottom-right pixel is checked exactly.
    const Surface jpeg = decode_image_file(kFixtures / "flat.jpg");
    ASSERT_EQ(jpeg.size(), Size(16, 8));
    EXPECT_EQ(jpeg.at(15, 7), rgb(50, 102, 204));
}

TEST(ImageDecoder, PullsBytesThroughAnImageSource) {
    // Hands out at most 7 bytes per read, so the decoder must keep reading until it has all it
    // needs.
    struct Chunked : ImageSource {
        std::vector<std::uint8_t> bytes;
        std::size_t pos = 0;
        std::size_t read(void* buffer, std::size_t n) override {
            // The count is limited by the request, by the bytes left and by 7; at the end it is 0.
            n = std::min({n, bytes.size() - pos, std::size_t{7}});  // short reads
            std::memcpy(buffer, bytes.data() + pos, n);
            pos += n;
            return n;
        }
        void skip(std::int64_t n) override {
            // Skipping is clamped to the range 0 to the size, so a negative or overlong skip
            // cannot move outside the buffer.
            pos = static_cast<std::size_t>(std::clamp<std::int64_t>(
                static_cast<std::int64_t>(pos) + n, 0, static_cast<std::int64_t>(bytes.size())));
        }
        bool at_end() override { return pos >= bytes.size(); }
    } source;
    const std::string raw = testing_support::read_file(kFixtures / "rgb24.bmp");
    source.bytes.assign(raw.begin(), raw.end());
    const Surface s = decode_image(source);
    ASSERT_EQ(s.size(), Size(4, 3));
    EXPECT_EQ(s.at(2, 0), rgb(0, 0, 255));
}

TEST(PngWriter, SavedSurfaceDecodesToTheSamePixels) {
    Surface s(5, 3);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) s.set(x, y, rgb(x * 50, y * 100, 255 - x * 40));
    testing_support::TempDir dir;
    const auto path = dir.path() / "out.png";
    ASSERT_TRUE(save_png(s, path));
    const Surface back = decode_image_file(path);
    ASSERT_EQ(back.size(), s.size());
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) EXPECT_EQ(back.at(x, y), s.at(x, y));

    // A folder that does not exist: refused, and nothing is left behind.
    EXPECT_FALSE(save_png(s, dir.path() / "missing" / "out.png"));
    // A failed save must not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    // An empty surface is refused, and no file is written for it.
    EXPECT_FALSE(save_png(Surface(), dir.path() / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "empty.png"));
}

TEST(ImageDecoder, JpegFromTheEncoderRoundTripsCloselyAndBrokenInputIsRefused) {
    Surface s(8, 8, rgb(30, 160, 90));
    std::vector<std::uint8_t> rgb_bytes;
    for (int i = 0; i < 64; ++i) rgb_bytes.insert(rgb_bytes.end(), {30, 160, 90});
    std::vector<std::uint8_t> jpeg;
    // The callback appends each encoded chunk to the vector, which produces an 8-by-8 JPEG in
    // memory at quality 100.
    stbi_write_jpg_to_func(
        [](void* c, void* d, int n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(c);
            v->insert(v->end(), static_cast<std::uint8_t*>(d), static_cast<std::uint8_t*>(d) + n);
        },
        &jpeg, 8, 8, 3, rgb_bytes.data(), 100);
    const Surface back = decode_image(jpeg);
    ASSERT_EQ(back.size(), Size(8, 8));
    // JPEG is lossy, so the green channel is only required to be within 3 of 160.
    EXPECT_NEAR(green_of(back.at(4, 4)), 160, 3);

    std::string reason;
    jpeg.resize(jpeg.size() / 3);
    // Only the first 20 bytes are offered; decoding yields an empty surface and fills in a reason.
    EXPECT_TRUE(decode_image(std::span<const std::uint8_t>(jpeg.data(), 20), &reason).empty());
    EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace host
