/*
 * Checks that DeviceFont picks a face for any requested name and measures text, and that
 * DeviceContext::draw_text places, clips, anti-aliases and underlines it on a Surface. Each
 * drawing test paints into a white surface and finds the ink with the ink helper, which is the
 * bounding box of every non-background pixel. It then compares that box with the extent the font
 * measured, allowing a few pixels of slack. Setting TL_PNG_OUT also writes a sample image for a
 * person to look at.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/gfx/device_context.h"
#include "host/gfx/png_writer.h"

namespace host {
namespace {

// A negative height asks for the character height (the tests compare -16 with -32), and a positive
// one asks for the whole cell; weight 400 is regular and 700 is bold.
std::unique_ptr<DeviceFont> font(std::int32_t height, std::int32_t weight = 400,
                                 bool underline = false, std::u16string face = u"Tahoma") {
    return DeviceFont::create({height, weight, false, underline, std::move(face)});
}

// The smallest rectangle holding every pixel that differs from `background`.
Rect ink(const Surface& s, Pixel background) {
    // Each differing pixel is united into box as a 1x1 rectangle, so the result is their bounding
    // box; a surface with no differing pixel leaves the default Rect, which callers test with
    // empty().
    Rect box;
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x)
            if (s.at(x, y) != background) box = box.unite({x, y, 1, 1});
    return box;
}

TEST(DeviceFont, FindsAFaceForAnyNameAndMeasuresOneLine) {
    // The real name, an unknown name and the empty name must each still give a non-null font, so
    // create has to fall back to some face instead of failing.
    for (const std::u16string& face :
         {std::u16string(u"Tahoma"), std::u16string(u"No Such Face"), std::u16string()}) {
        auto f = font(-16, 400, false, face);
        ASSERT_NE(f, nullptr);
        const Size hello = f->measure(u"Hello");
        EXPECT_GT(hello.width, 30);
        EXPECT_LT(hello.width, 50);
        // A one-line height is exactly ascent plus descent, and a character height of 16 must
        // yield at least 16 pixels of it.
        EXPECT_EQ(hello.height, f->ascent() + f->descent());
        EXPECT_GE(hello.height, 16);
        EXPECT_EQ(f->measure(u"").width, 0);
    }
    // The character height scales the text; bold is wider; widths add up.
    auto small = font(-16), large = font(-32), bold = font(-16, 700);
    // The tolerances absorb rounding of per-glyph advances: doubling the height doubles the width
    // within 3 pixels, and joining two strings adds their widths within 1.
    EXPECT_NEAR(large->measure(u"Hello").width, 2 * small->measure(u"Hello").width, 3);
    EXPECT_GT(bold->measure(u"Hello").width, small->measure(u"Hello").width);
    EXPECT_NEAR(small->measure(u"HelloHello").width, 2 * small->measure(u"Hello").width, 1);
    // A positive height asks for the whole cell.
    EXPECT_NEAR(font(20)->height(), 20, 1);
    // Characters outside the face's set still take room (a fallback face or a box).
    EXPECT_GT(small->measure(u"\u2026").width, 0);
    // The newline adds no width to a one-line measure, so "a\nb" measures the same as "ab".
    EXPECT_EQ(small->measure(u"a\nb").width, small->measure(u"ab").width);
}

TEST(DrawText, AlignsInsideTheRectangleAndClipsToIt) {
    auto f = font(-16);
    const Size extent = f->measure(u"Wg");
    const Rect box{10, 10, 100, 40};
    struct Case {
        unsigned flags;
        std::int32_t left;  // where the text's extent starts
        std::int32_t top;
    };
    // Expected left and top of the measured extent for each alignment; for an extent 24 wide,
    // centring gives 10 + (100 - 24) / 2 = 48, and right alignment gives 110 - 24 = 86.
    const Case cases[] = {
        {text_left | text_top, box.x, box.y},
        {text_center | text_v_center, box.x + (box.width - extent.width) / 2,
         box.y + (box.height - extent.height) / 2},
        {text_right | text_bottom, box.right() - extent.width, box.bottom() - extent.height},
    };
    for (const Case& c : cases) {
        Surface s(120, 60, kWhite);
        DeviceContext dc(s);
        // The same single-line and no-prefix flags are added to every case, so only the alignment
        // bits differ between cases.
        dc.draw_text(*f, kBlack, u"Wg", box, c.flags | text_single_line | text_no_prefix);
        const Rect drawn = ink(s, kWhite);
        ASSERT_FALSE(drawn.empty());
        // Glyph ink sits within the extent, close to its left and top edges.
        EXPECT_GE(drawn.x, c.left - 1) << c.flags;
        EXPECT_LE(drawn.x, c.left + 3) << c.flags;
        EXPECT_LE(drawn.right(), c.left + extent.width + 1) << c.flags;
        EXPECT_GE(drawn.y, c.top) << c.flags;
        EXPECT_LE(drawn.bottom(), c.top + extent.height) << c.flags;
    }
    // A text wider than its rectangle is cut at the rectangle's edges.
    Surface s(200, 40, kWhite);
    DeviceContext dc(s);
    // The rectangle is 30 pixels wide at x 20, far narrower than the text, so centred text
    // overflows on both sides and all ink must stay within x 20 to 50.
    dc.draw_text(*f, kBlack, u"A long line of text", {20, 5, 30, 30}, text_center);
    const Rect drawn = ink(s, kWhite);
    EXPECT_GE(drawn.x, 20);
    EXPECT_LE(drawn.right(), 50);
}

TEST(DrawText, AntiAliasesInTheTextColourAndUnderlines) {
    auto f = font(-16);
    Surface s(60, 30, kWhite);
    DeviceContext dc(s);
    // A red that differs from black lets the check below tell solid text pixels apart from blends
    // with the white background.
    dc.draw_text(*f, rgb(200, 0, 0), u"Wo", {0, 0, 60, 30}, 0);
    bool full = false, partial = false;
    for (std::int32_t y = 0; y < s.height(); ++y) {
        for (std::int32_t x = 0; x < s.width(); ++x) {
            const Pixel p = s.at(x, y);
            full |= p == rgb(200, 0, 0);
            // Partly covered pixels lie between the text colour and white.
            partial |=
                p != kWhite && p != rgb(200, 0, 0) && red_of(p) >= 200 && green_of(p) == blue_of(p);
        }
    }
    EXPECT_TRUE(full);
    EXPECT_TRUE(partial);

    auto u = font(-16, 400, true);
    Surface plain(60, 30, kWhite), under(60, 30, kWhite);
    DeviceContext(plain).draw_text(*f, kBlack, u"ooo", {0, 0, 60, 30}, 0);
    DeviceContext(under).draw_text(*u, kBlack, u"ooo", {0, 0, 60, 30}, 0);
    // The underline puts ink below the lowest glyph pixel and spans nearly the whole measured
    // width, within one pixel.
    EXPECT_GT(ink(under, kWhite).bottom(), ink(plain, kWhite).bottom());
    EXPECT_GE(ink(under, kWhite).width, u->measure(u"ooo").width - 1);

    // A sample is written only when TL_PNG_OUT names a directory; it mixes centred text that holds
    // a fallback character with bold text aligned right and bottom.
    if (const char* dir = std::getenv("TL_PNG_OUT")) {
        Surface sample(220, 60, rgb(240, 240, 230));
        DeviceContext dc2(sample);
        dc2.draw_text(*f, kBlack, u"Tunelathe \u2026 Hello", {0, 0, 220, 30},
                      text_center | text_v_center);
        dc2.draw_text(*font(-12, 700), rgb(0, 0, 160), u"Bold 9 pt", {0, 30, 220, 30},
                      text_right | text_bottom);
        save_png(sample, std::filesystem::path(dir) / "text.png");
    }
}

}  // namespace
}  // namespace host
