/*
 * Builds BMP byte images by hand and feeds them to read_bmp: one per supported pixel depth,
 * checked pixel by pixel, and a table of broken images that must each give an empty surface. A
 * last test replays every file kept in the fixture folder and bounds what comes back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "skin/picture/bmp_reader.h"
#include "support/temp_dir.h"

namespace skinner {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v little-endian into n bytes starting at `at`; for example, v = 0x0102 with n = 2 gives
// 0x02, then 0x01. The vector must already reach at + n.
void put(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP with a 40-byte information header; `extra` (palette or masks) follows
// it, then the pixel rows as given.
Bytes bmp(std::int32_t w, std::int32_t h, std::uint16_t bits, std::uint32_t compression,
          const Bytes& extra, const Bytes& rows, std::uint32_t colours_used = 0) {
    // 54 bytes hold the 14-byte file header plus the 40-byte information header. Width sits at
    // offset 18, height at 22, bit count at 28, compression at 30 and colours used at 46.
    Bytes b(54);
    b[0] = 'B';
    b[1] = 'M';
    put(b, 10, static_cast<std::uint32_t>(54 + extra.size()), 4);
    put(b, 14, 40, 4);
    put(b, 18, static_cast<std::uint32_t>(w), 4);
    put(b, 22, static_cast<std::uint32_t>(h), 4);
    put(b, 26, 1, 2);
    put(b, 28, bits, 2);
    put(b, 30, compression, 4);
    put(b, 46, colours_used, 4);
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), rows.begin(), rows.end());
    // The file size is written last, once the palette and rows are appended.
    put(b, 2, static_cast<std::uint32_t>(b.size()), 4);
    return b;
}

TEST(BmpReader, ReadsPaletteMaskedAndTrueColourRows) {
    // 1 bit, 3 x 2, bottom-up: palette black, red; rows padded to 4 bytes.
    const Bytes pal1 = {0, 0, 0, 0, 0, 0, 255, 0};
    // The palette is stored as B, G, R, x, so entry 1 is red. Each 3-bit row is padded to 4 bytes,
    // giving 2 rows × 4 = 8 bytes.
    const auto mono = read_bmp(bmp(3, 2, 1, 0, pal1, {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}));
    ASSERT_EQ(mono.surface.size(), host::Size(3, 2));
    EXPECT_EQ(mono.byte_count, 8u);
    // The first stored row, 101, is the bottom row y = 1: x = 0 is red and x = 1 is black. The
    // second stored row, 010, is y = 0, so x = 1 is red.
    EXPECT_EQ(mono.surface.at(0, 1), host::rgb(255, 0, 0));  // bottom row first
    EXPECT_EQ(mono.surface.at(1, 1), host::kBlack);
    EXPECT_EQ(mono.surface.at(1, 0), host::rgb(255, 0, 0));

    // 4 bits with two palette entries used; index 5 lies outside it: black.
    const auto nibble = read_bmp(bmp(2, 1, 4, 0, {9, 8, 7, 0, 1, 2, 3, 0}, {0x15, 0, 0, 0}, 2));
    ASSERT_EQ(nibble.surface.size(), host::Size(2, 1));
    EXPECT_EQ(nibble.surface.at(0, 0), host::rgb(3, 2, 1));
    EXPECT_EQ(nibble.surface.at(1, 0), host::kBlack);

    // 16 bits 5-5-5, top-down (negative height).
    const auto rgb555 = read_bmp(bmp(1, -2, 16, 0, {}, {0x00, 0x7C, 0, 0, 0x1F, 0x00, 0, 0}));
    ASSERT_EQ(rgb555.surface.size(), host::Size(1, 2));
    EXPECT_EQ(rgb555.surface.at(0, 0), host::rgb(255, 0, 0));
    EXPECT_EQ(rgb555.surface.at(0, 1), host::rgb(0, 0, 255));

    // 32 bits with channel masks after the header (blue in the high byte here).
    const Bytes masks = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF};
    // Compression 3 takes masks for red 0x00FF0000, green 0x0000FF00 and blue 0xFF000000. The
    // pixel reads as 0x44332211, so red is 0x33, green 0x22 and blue 0x44.
    const auto masked = read_bmp(bmp(1, 1, 32, 3, masks, {0x11, 0x22, 0x33, 0x44}));
    ASSERT_EQ(masked.surface.size(), host::Size(1, 1));
    EXPECT_EQ(masked.surface.at(0, 0), host::rgb(0x33, 0x22, 0x44));

    // A 24-bit pixel is stored B, G, R, and the single row is padded to 4 bytes.
    const auto bgr = read_bmp(bmp(1, 1, 24, 0, {}, {1, 2, 3, 0}));
    EXPECT_EQ(bgr.surface.at(0, 0), host::rgb(3, 2, 1));
}

TEST(BmpReaderRobustness, RefusesAnythingItCannotReadWholly) {
    const Bytes row24 = {1, 2, 3, 0};
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // A 4 × 4 image at 24 bits needs 12 bytes × 4 rows = 48 bytes, and 47 is one byte short.
    Bytes short_rows = bmp(4, 4, 24, 0, {}, Bytes(47));
    Bytes far_data = bmp(1, 1, 24, 0, {}, row24);
    put(far_data, 10, 0xFFFFFFF0, 4);
    Bytes small_info = bmp(1, 1, 24, 0, {}, row24);
    put(small_info, 14, 12, 4);
    Bytes header_only = bmp(1, 1, 24, 0, {}, row24);
    // 53 bytes is one byte short of the two headers.
    header_only.resize(53);
    Bytes no_magic = bmp(1, 1, 24, 0, {}, row24);
    no_magic[0] = 'X';
    const Case cases[] = {
        {"empty", {}},
        {"header only", header_only},
        {"no magic", no_magic},
        {"short rows", short_rows},
        {"data offset past the end", far_data},
        {"core header", small_info},
        {"run-length", bmp(1, 1, 8, 1, Bytes(1024), {0, 1, 0, 0})},
        {"bit fields at 24 bits", bmp(1, 1, 24, 3, Bytes(12), row24)},
        {"zero width", bmp(0, 1, 24, 0, {}, row24)},
        {"zero height", bmp(1, 0, 24, 0, {}, row24)},
        {"wider than 10000", bmp(10001, 1, 1, 0, Bytes(8), Bytes(1252))},
        {"most negative height", bmp(1, INT32_MIN, 24, 0, {}, row24)},
        {"palette past the end", bmp(1, 1, 8, 0, Bytes(10), {})},
        {"12 bits", bmp(1, 1, 12, 0, {}, row24)},
    };
    for (const Case& c : cases) {
        const auto r = read_bmp(c.bytes);
        EXPECT_TRUE(r.surface.empty()) << c.what;
    }
}

// The fuzzer's minimised corpus (every header path it reached) replayed, so
// that sanitizer builds check each of them on every run.
TEST(BmpReaderRobustness, ReplaysTheKeptFuzzCorpus) {
    const std::filesystem::path dir = std::filesystem::path(TL_FIXTURES_DIR) / "bmp_reader";
    std::size_t replayed = 0, read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string raw = testing_support::read_file(entry.path());
        const auto r = read_bmp(Bytes(raw.begin(), raw.end()));
        ++replayed;
        if (r.surface.empty()) continue;
        ++read;
        // Any file that does decode must stay within the width limit and claim no more bytes than
        // the file holds.
        EXPECT_LE(r.surface.width(), 10000) << entry.path();
        EXPECT_LE(r.byte_count, raw.size()) << entry.path();
    }
    // These lower bounds keep an empty or missing folder from passing the test without checking
    // anything.
    EXPECT_GT(replayed, 50u);
    EXPECT_GT(read, 0u);
}

}  // namespace
}  // namespace skinner
