/*
 * Tests DeviceContext drawing on Surface pixels. It covers bitwise raster operations, the
 * mask-then-colour pair, and clipping combined with a logical origin. It also covers overlapping
 * copies within one surface, nearest-pixel stretching that keeps its mapping under a clip, and
 * views over foreign memory with a row pitch. numbered fills a surface with non-zero values unique
 * to each pixel, so any misplaced pixel, or one left at zero, shows up.
 */
#include <gtest/gtest.h>

#include "host/gfx/device_context.h"

namespace host {
namespace {

TEST(RasterOps, CombineSourceAndDestinationPerBit) {
    // The two values differ bit by bit in several patterns. Each expected result is masked to the
    // low 24 bits wherever negation would set the top byte.
    const Pixel s = 0x00F0CC55, d = 0x00AA0F0F;
    struct Case {
        std::uint32_t op;
        Pixel want;
    };
    const Case cases[] = {
        {src_copy, s},
        {src_paint, s | d},
        {src_and, s & d},
        {src_invert, s ^ d},
        {src_erase, s & ~d & 0xFFFFFF},
        {not_src_copy, ~s & 0xFFFFFF},
        {dst_invert, ~d & 0xFFFFFF},
        {blackness, 0},
        {whiteness, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        // Fresh one-pixel surfaces for each case, so no result carries over into the next case.
        Surface src(1, 1, s), dst(1, 1, d);
        DeviceContext dc(dst);
        dc.bit_blt({0, 0, 1, 1}, src, {0, 0}, c.op);
        EXPECT_EQ(dst.at(0, 0), c.want) << std::hex << c.op;
    }
}

// The one-bit mask pair: OR the mask (white = opaque), then AND the colour
// bitmap, which is white where the mask is black; the background shows there.
TEST(RasterOps, MaskPairKeepsBackgroundWhereMaskIsBlack) {
    Surface colour(2, 1), mask(2, 1), dst(2, 1, rgb(10, 20, 30));
    colour.set(0, 0, rgb(200, 0, 0));
    colour.set(1, 0, kWhite);
    mask.set(0, 0, kWhite);
    mask.set(1, 0, kBlack);
    DeviceContext dc(dst);
    dc.bit_blt({0, 0, 2, 1}, mask, {0, 0}, src_paint);
    dc.bit_blt({0, 0, 2, 1}, colour, {0, 0}, src_and);
    // Pixel 0: white OR the background gives white, and white AND red gives red. Pixel 1: black OR
    // leaves the background, and AND with white keeps it.
    EXPECT_EQ(dst.at(0, 0), rgb(200, 0, 0));
    EXPECT_EQ(dst.at(1, 0), rgb(10, 20, 30));
}

// Each pixel holds 1 + y*w + x; for example, on a 4-wide surface (1,2) holds 10. Zero never
// occurs, so unwritten pixels stand out.
Surface numbered(std::int32_t w, std::int32_t h) {
    Surface s(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) s.set(x, y, static_cast<Pixel>(1 + y * w + x));
    return s;
}

TEST(Blit, ClipOriginAndSourceEdgesLimitWhatIsWritten) {
    const Surface src = numbered(4, 4);
    Surface dst(8, 8);
    DeviceContext dc(dst);
    dc.set_origin({2, 2});
    dc.set_clip({0, 0, 3, 3});  // device 2..4
    EXPECT_EQ(dc.clip(), Rect(0, 0, 3, 3));
    // The destination is clipped to logical 0..2, which is device 2..4. The source offset follows
    // the destination, so device (x,y) receives source (x-2, y-2), and pixels asked for before the
    // source's top-left are skipped.
    dc.bit_blt({-1, -1, 6, 6}, src, {-1, -1});  // asks beyond the source's top-left
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            const Pixel want = inside ? src.at(x - 2, y - 2) : 0;
            EXPECT_EQ(dst.at(x, y), want) << x << "," << y;
        }
    }
    dc.reset_clip();
    // Logical (5,5) plus the origin (2,2) is device (7,7); the 10-by-10 size is cut at the 8-pixel
    // surface edge, which leaves that one pixel.
    dc.fill_rect({5, 5, 10, 10}, kWhite);  // device 7,7 only
    EXPECT_EQ(dst.at(7, 7), kWhite);
    EXPECT_EQ(dst.at(6, 6), 0u);
}

TEST(Blit, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
    Surface s = numbered(5, 1);
    DeviceContext dc(s);
    // Destination columns 1..4 take source columns 0..3. Reading the old pixels gives 1,1,2,3,4;
    // reading already-overwritten ones would repeat 1.
    dc.bit_blt({1, 0, 4, 1}, s, {0, 0});  // scroll right by one
    EXPECT_EQ(s.at(0, 0), 1u);
    for (std::int32_t x = 1; x < 5; ++x) EXPECT_EQ(s.at(x, 0), static_cast<Pixel>(x));
}

TEST(Stretch, NearestPixelEnlargesShrinksAndEqualsCopyAtNaturalSize) {
    const Surface src = numbered(2, 2);
    Surface big(4, 4);
    DeviceContext dc(big);
    dc.stretch_blt({0, 0, 4, 4}, src, {0, 0, 2, 2});
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 4; ++x) EXPECT_EQ(big.at(x, y), src.at(x / 2, y / 2));

    const Surface wide = numbered(6, 1);
    Surface small(3, 1);
    DeviceContext sdc(small);
    sdc.stretch_blt({0, 0, 3, 1}, wide, {0, 0, 6, 1});
    // Halving 6 columns to 3 picks source columns 0, 2 and 4, whose values are 1, 3 and 5.
    EXPECT_EQ(small.at(0, 0), 1u);
    EXPECT_EQ(small.at(1, 0), 3u);
    EXPECT_EQ(small.at(2, 0), 5u);

    Surface a(3, 3), b(3, 3);
    const Surface src3 = numbered(3, 3);
    // At natural size, a stretch must give exactly what a plain copy gives.
    DeviceContext(a).stretch_blt({0, 0, 3, 3}, src3, {0, 0, 3, 3});
    DeviceContext(b).bit_blt({0, 0, 3, 3}, src3, {0, 0});
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(a.at(x, y), b.at(x, y));
}

TEST(Stretch, ClippedStretchKeepsTheUnclippedMapping) {
    const Surface src = numbered(2, 1);
    Surface dst(4, 1);
    DeviceContext dc(dst);
    // The clip covers only columns 2 and 3 of the destination.
    dc.set_clip({2, 0, 2, 1});
    dc.stretch_blt({0, 0, 4, 1}, src, {0, 0, 2, 1});
    EXPECT_EQ(dst.at(1, 0), 0u);
    // Destination columns 2 and 3 still map to source column 1, value 2, as they would without the
    // clip; column 1 lies outside the clip and stays 0.
    EXPECT_EQ(dst.at(2, 0), 2u);
    EXPECT_EQ(dst.at(3, 0), 2u);
}

TEST(SurfaceView, DrawsIntoForeignPixelsWithTheirPitch) {
    // A COLORREF holds red in the low byte, so 0x00FFFF00 has red 0 and green and blue 255.
    static_assert(from_colorref(0x00FFFF00) == rgb(0, 255, 255));
    std::vector<Pixel> memory(6 * 2, 0xAB);
    // A 4-by-2 view over rows 6 pixels apart; index 6+3 is row 1, column 3, and indices 4 and 5 of
    // each row lie outside the view.
    Surface view = Surface::view(memory.data(), 4, 2, 6);
    DeviceContext dc(view);
    dc.fill_rect({0, 0, 10, 10}, kWhite);
    EXPECT_EQ(memory[3], kWhite);
    EXPECT_EQ(memory[4], 0xABu);  // padding between rows stays untouched
    EXPECT_EQ(memory[6 + 3], kWhite);
}

}  // namespace
}  // namespace host
