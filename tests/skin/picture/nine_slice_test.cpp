#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/gfx/png_writer.h"
#include "skin/picture/nine_slice.h"

namespace skinner {
namespace {

using host::Pixel;
using host::Point;
using host::Rect;
using host::Surface;

// Every pixel of the source gets its own value: column + 100 * row + 1.
Surface numbered(std::int32_t w, std::int32_t h) {
    Surface s(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) s.set(x, y, static_cast<Pixel>(1 + x + 100 * y));
    return s;
}
Pixel value(std::int32_t x, std::int32_t y) {
    return static_cast<Pixel>(1 + x + 100 * y);
}

NineSlice slice(Point p1, Point p2, Point p3, Point p4, bool stretch, std::int32_t scale = 1) {
    return {{p1, p2, p3, p4}, stretch, scale};
}

TEST(FitBorders, TakesTheExcessHalfFromEachSideNeverBelowZero) {
    struct Case {
        std::int32_t first, second, length, want_first, want_second;
    };
    const Case cases[] = {
        {10, 20, 20, 5, 15},   // excess 10
        {10, 20, 30, 10, 20},  // fits
        {10, 20, 19, 5, 14},   // odd excess: the second gives the extra pixel
        {0, 7, 3, 0, 3},       // the first would go negative
        {5, 0, 2, 2, 0},       // the second would go negative
        {4, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t a = c.first, b = c.second;
        fit_borders(a, b, c.length);
        EXPECT_EQ(a, c.want_first) << c.first << " " << c.second << " " << c.length;
        EXPECT_EQ(b, c.want_second) << c.first << " " << c.second << " " << c.length;
    }
}

TEST(NineSlice, BordersWiderThanTheDestinationAreCutFromTheirInnerSides) {
    // l = 10, r = 20 over a 40-pixel-wide source, drawn 20 pixels wide: the
    // left 5 columns of the left border and the right 15 of the right border.
    const Surface src = numbered(40, 1);
    Surface dst(20, 1);
    host::DeviceContext dc(dst);
    draw_nine_slice(dc, {&src, nullptr}, slice({0, 0}, {10, 0}, {20, 1}, {40, 1}, false),
                    {0, 0, 20, 1});
    for (std::int32_t x = 0; x < 5; ++x) EXPECT_EQ(dst.at(x, 0), value(x, 0)) << x;
    for (std::int32_t x = 5; x < 20; ++x) EXPECT_EQ(dst.at(x, 0), value(25 + x - 5, 0)) << x;
}

TEST(NineSlice, StretchAtNaturalSizeIsAPlainCopyAndTilingRepeatsTheMiddle) {
    const Surface src = numbered(7, 6);
    const NineSlice s = slice({1, 0}, {3, 2}, {5, 4}, {7, 6}, true);
    Surface drawn(6, 6), copied(6, 6);
    host::DeviceContext dc(drawn);
    draw_nine_slice(dc, {&src, nullptr}, s, {0, 0, 6, 6});
    host::DeviceContext(copied).bit_blt({0, 0, 6, 6}, src, {1, 0});
    for (std::int32_t y = 0; y < 6; ++y)
        for (std::int32_t x = 0; x < 6; ++x) EXPECT_EQ(drawn.at(x, y), copied.at(x, y));

    // Tiled three times across: the middle columns 3, 4 repeat, then the right border.
    Surface tiled(10, 6);
    host::DeviceContext tdc(tiled);
    draw_nine_slice(tdc, {&src, nullptr}, slice({1, 0}, {3, 2}, {5, 4}, {7, 6}, false),
                    {0, 0, 10, 6});
    const std::int32_t want_x[] = {1, 2, 3, 4, 3, 4, 3, 4, 5, 6};
    for (std::int32_t x = 0; x < 10; ++x) {
        EXPECT_EQ(tiled.at(x, 3), value(want_x[x], 3)) << x;  // middle row
        EXPECT_EQ(tiled.at(x, 0), value(want_x[x], 0)) << x;  // top edge
    }
    // A last tile that does not fit is cut.
    Surface cut(9, 6);
    host::DeviceContext cdc(cut);
    draw_nine_slice(cdc, {&src, nullptr}, slice({1, 0}, {3, 2}, {5, 4}, {7, 6}, false),
                    {0, 0, 9, 6});
    EXPECT_EQ(cut.at(6, 3), value(3, 3));
    EXPECT_EQ(cut.at(7, 3), value(5, 3));

    // Stretched, each middle column covers three destination columns.
    Surface wide(10, 6);
    host::DeviceContext wdc(wide);
    draw_nine_slice(wdc, {&src, nullptr}, s, {0, 0, 10, 6});
    const std::int32_t want_stretched[] = {1, 2, 3, 3, 3, 4, 4, 4, 5, 6};
    for (std::int32_t x = 0; x < 10; ++x) EXPECT_EQ(wide.at(x, 3), value(want_stretched[x], 3));
}

TEST(NineSlice, OnePixelPiecesAreFilledUnlessTheMaskHidesThem) {
    // A 3 x 3 source at scale 1: every edge and the middle is one pixel.
    const Surface src = numbered(3, 3);
    const NineSlice s = slice({0, 0}, {1, 1}, {2, 2}, {3, 3}, false);
    Surface dst(8, 5);
    host::DeviceContext dc(dst);
    draw_nine_slice(dc, {&src, nullptr}, s, {0, 0, 8, 5});
    for (std::int32_t y = 1; y < 4; ++y) {
        for (std::int32_t x = 1; x < 7; ++x) EXPECT_EQ(dst.at(x, y), value(1, 1));
        EXPECT_EQ(dst.at(0, y), value(0, 1));
        EXPECT_EQ(dst.at(7, y), value(2, 1));
    }
    // The same at scale 2: a 2 x 2 source piece is one artwork pixel.
    const Surface big = numbered(6, 6);
    Surface dst2(10, 10);
    host::DeviceContext dc2(dst2);
    draw_nine_slice(dc2, {&big, nullptr}, slice({0, 0}, {2, 2}, {4, 4}, {6, 6}, false, 2),
                    {0, 0, 10, 10});
    for (std::int32_t x = 2; x < 8; ++x) EXPECT_EQ(dst2.at(x, 5), value(2, 2));

    // With a one-bit mask black at the middle pixel, the middle stays as it was.
    Surface mask(3, 3, host::kWhite);
    mask.set(1, 1, host::kBlack);
    Surface white = numbered(3, 3);
    white.set(1, 1, host::kWhite);
    Surface masked(8, 5, host::rgb(9, 9, 9));
    host::DeviceContext mdc(masked);
    draw_nine_slice(mdc, {&white, &mask}, s, {0, 0, 8, 5});
    EXPECT_EQ(masked.at(4, 2), host::rgb(9, 9, 9));
    EXPECT_EQ(masked.at(0, 2), value(0, 1));
}

TEST(NineSlice, StaysInsideTheDestinationAndTheClip) {
    const Surface src = numbered(7, 6);
    Surface dst(30, 30, host::kWhite);
    host::DeviceContext dc(dst);
    dc.set_clip({0, 0, 30, 12});
    // Corners out of order, as a damaged skin might give them.
    for (bool stretch : {false, true}) {
        draw_nine_slice(dc, {&src, nullptr}, slice({1, 0}, {3, 2}, {5, 4}, {7, 6}, stretch),
                        {5, 5, 11, 11});
        draw_nine_slice(dc, {&src, nullptr}, slice({6, 5}, {1, 1}, {0, 0}, {3, 3}, stretch),
                        {5, 5, 11, 11});
    }
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x < 16 && y >= 5 && y < 12;
            if (!inside) {
                EXPECT_EQ(dst.at(x, y), host::kWhite) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace skinner
