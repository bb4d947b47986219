/*
 * Checks how a font description turns point sizes into pixels and into a device font request, that
 * fonts with equal descriptions share one live font that goes away with its last user, and that
 * draw_text_ellipsis gives the same pixels as draw_text of the prefix plus "…" it should choose.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/gfx/png_writer.h"
#include "skin/picture/font.h"

namespace skinner {
namespace {

using host::Surface;

const Color kBlack{0, 0, 0, 255};

// Sets only the point height and the scale, leaving every other field at its default.
FontDescription points(std::int32_t height, std::int32_t scale = 1) {
    FontDescription d;
    d.height = height;
    d.scale = scale;
    return d;
}

TEST(FontDescription, PointsBecomePixelsAt96PerInchRoundingHalfUp) {
    struct Case {
        std::int32_t points, scale, pixels;
    };
    // Pixels are points × scale × 96 / 72, rounded half up. 12 gives 16 and 9 gives 12; 8 gives
    // 10.67, so 11; 10 gives 13.33, so 13.
    const Case cases[] = {{12, 1, 16}, {12, 2, 32}, {9, 1, 12}, {8, 1, 11}, {10, 1, 13}, {0, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(points(c.points, c.scale).pixel_height(), c.pixels);
    // The device font is asked for that character height.
    const Font font(points(12, 2));
    ASSERT_TRUE(font.has_font());
    // The request's height is the negative of the 32 pixels derived above; the default weight is
    // 400, and bold below asks for 700.
    EXPECT_EQ(font.device_font()->request().height, -32);
    EXPECT_EQ(font.device_font()->request().weight, 400);
    FontSpec spec;
    spec.bold = true;
    spec.face = u"A face name longer than thirty-one characters";
    const Font bold(FontDescription::from_spec(spec, 1));
    EXPECT_EQ(bold.device_font()->request().weight, 700);
    // The long face name is cut to its first 31 characters in the request.
    EXPECT_EQ(bold.device_font()->request().face.size(), 31u);
}

TEST(Font, OneSharedFontPerDescription) {
    {
        // a and b have equal descriptions and so share one font; c differs only in scale, which
        // makes two live fonts until the scope ends.
        const Font a(points(12)), b(points(12)), c(points(12, 2));
        EXPECT_EQ(a, b);
        EXPECT_FALSE(a == c);
        EXPECT_EQ(live_font_count(), 2u);
    }
    EXPECT_EQ(live_font_count(), 0u);
    // A default Font has no font behind it, so it measures any text as 0 × 0.
    const Font none;
    EXPECT_EQ(none.measure_text(u"Hello"), host::Size(0, 0));
    EXPECT_EQ(Font(points(12)).measure_text(u"").width, 0);
}

// The pixels a plain draw_text of `text` gives, to compare the shortened drawing with.
Surface plain(const Font& f, std::u16string_view text, host::Size size) {
    Surface s(size.width, size.height, host::kWhite);
    host::DeviceContext dc(s);
    f.draw_text(dc, kBlack, text, {0, 0}, size, 0, 1);
    return s;
}
Surface shortened(const Font& f, std::u16string_view text, host::Size size) {
    Surface s(size.width, size.height, host::kWhite);
    host::DeviceContext dc(s);
    f.draw_text_ellipsis(dc, kBlack, text, {0, 0}, size, 0, 1);
    return s;
}
// Compares pixels over a's size, so b must be at least that large; the callers always pass equal
// sizes.
bool same(const Surface& a, const Surface& b) {
    for (std::int32_t y = 0; y < a.height(); ++y)
        for (std::int32_t x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

TEST(Font, EllipsisKeepsTheLongestPrefixThatLeavesRoomForIt) {
    const Font f(points(12));
    const std::u16string text = u"Ringtone_001.mp3";
    const std::int32_t full = f.measure_text(text).width;
    const std::int32_t dots = f.measure_text(u"\u2026").width;

    // Fits: drawn unchanged.
    EXPECT_TRUE(same(shortened(f, text, {full, 20}), plain(f, text, {full, 20})));
    // Narrower than "…": "…" alone.
    EXPECT_TRUE(same(shortened(f, text, {dots - 1, 20}), plain(f, u"\u2026", {dots - 1, 20})));
    // In between: the longest prefix whose width plus "…" stays below the width.
    const host::Size box{full - 10, 20};
    std::size_t n = 0;
    while (n < text.size() && f.measure_text(text.substr(0, n + 1)).width + dots < box.width) ++n;
    EXPECT_TRUE(same(shortened(f, text, box), plain(f, text.substr(0, n) + u"\u2026", box)));
    // Ensures the box really falls between the two edge cases, so this checks a true shortening.
    EXPECT_GT(n, 5u);

    // The sample sheet is written only when TL_PNG_OUT names a folder, so the test passes without
    // it.
    if (const char* dir = std::getenv("TL_PNG_OUT")) {
        Surface sheet(200, 60, host::rgb(250, 250, 240));
        host::DeviceContext dc(sheet);
        f.draw_text_ellipsis(dc, kBlack, text, {0, 0}, {box.width, 20}, 0, 1);
        f.draw_text(dc, Color{160, 0, 0, 255}, text, {0, 20}, {200, 20}, 1, 1);
        Font(points(9)).draw_text_ellipsis(dc, kBlack, text, {0, 40}, {200, 20}, 2, 2);
        host::save_png(sheet, std::filesystem::path(dir) / "skin_text.png");
    }
}

}  // namespace
}  // namespace skinner
