#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/gfx/png_writer.h"
#include "picture_files.h"
#include "skin/picture/picture.h"

namespace skinner {
namespace {

using host::Pixel;
using host::rgb;
using host::Surface;
using picture_test::SkinFolder;

const Pixel kRed = rgb(220, 20, 20), kBlue = rgb(20, 20, 220), kGrey = rgb(90, 90, 90);

// A 4 x 2 picture: red on the left half, blue on the right.
Surface halves() {
    Surface s(4, 2, kRed);
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 2; x < 4; ++x) s.set(x, y, kBlue);
    return s;
}

Surface draw(const Picture& p, std::int32_t w, std::int32_t h, Pixel background = kGrey) {
    Surface out(w, h, background);
    host::DeviceContext dc(out);
    p.draw(dc, {0, 0}, {w, h});
    return out;
}

TEST(Picture, LoadsFromTheSkinFolderAndSharesOneBitmapPerKey) {
    SkinFolder folder("shared");
    folder.write_bmp("btn", halves());
    {
        Picture a(folder.skin_path(), u"btn", 1);
        Picture b(folder.skin_path(), u"btn", 1);
        Picture copy = a;
        ASSERT_TRUE(a.has_bitmap());
        EXPECT_EQ(live_bitmap_count(), 1u);
        EXPECT_EQ(a.natural_size(), host::Size(4, 2));
        EXPECT_EQ(a.border_size(), host::Size(0, 0));
        const Surface out = draw(copy, 4, 2);
        EXPECT_EQ(out.at(1, 1), kRed);
        EXPECT_EQ(out.at(2, 0), kBlue);

        Picture missing(folder.skin_path(), u"nothing", 1);
        EXPECT_FALSE(missing.has_bitmap());
        EXPECT_EQ(live_bitmap_count(), 2u);
        EXPECT_EQ(draw(missing, 4, 2).at(0, 0), kGrey);
        EXPECT_EQ(draw(Picture(), 4, 2).at(0, 0), kGrey);
    }
    EXPECT_EQ(live_bitmap_count(), 0u);
}

TEST(Picture, PrefersScaledArtworkAndOtherwiseEnlarges) {
    SkinFolder folder("scale");
    folder.write_bmp("btn", halves());
    const Picture enlarged(folder.skin_path(), u"btn", 2);
    ASSERT_TRUE(enlarged.has_bitmap());
    EXPECT_EQ(enlarged.natural_size(), host::Size(8, 4));
    const Surface out = draw(enlarged, 8, 4);
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(out.at(x, 3), x < 4 ? kRed : kBlue) << x;

    // A name with a sub-folder, spelled in another case than the file.
    SkinFolder nested("nested");
    nested.write("Icons/OK.BMP", picture_test::bmp_bytes(halves()));
    EXPECT_TRUE(Picture(nested.skin_path(), u"icons/ok", 1).has_bitmap());

    SkinFolder both("scale_x2");
    both.write_bmp("btn", halves());
    both.write_bmp("btn_x2", Surface(6, 6, kGrey));
    const Picture pre(both.skin_path(), u"btn", 2);
    EXPECT_EQ(pre.natural_size(), host::Size(6, 6));
    EXPECT_EQ(draw(pre, 6, 6, host::kBlack).at(5, 5), kGrey);
    // At scale 1 the plain artwork is used.
    EXPECT_EQ(Picture(both.skin_path(), u"btn", 1).natural_size(), host::Size(4, 2));
}

TEST(Picture, OneBitMaskLetsTheBackgroundThroughAndWinsOverAnAlphaMask) {
    SkinFolder folder("mask1");
    Surface colour = halves(), mask(4, 2, host::kWhite);
    colour.set(0, 0, host::kWhite);  // white where the mask is black
    mask.set(0, 0, host::kBlack);
    folder.write_bmp("btn", colour);
    folder.write_bmp("btn_1", mask);
    folder.write_bmp("btn_8", Surface(4, 2, host::kBlack));  // would hide everything
    const Picture p(folder.skin_path(), u"btn", 1);
    const Surface out = draw(p, 4, 2);
    EXPECT_EQ(out.at(0, 0), kGrey);
    EXPECT_EQ(out.at(1, 0), kRed);
    EXPECT_EQ(out.at(3, 1), kBlue);

    // At scale 2 the mask is enlarged with the colour bitmap.
    const Surface big = draw(Picture(folder.skin_path(), u"btn", 2), 8, 4);
    EXPECT_EQ(big.at(1, 1), kGrey);
    EXPECT_EQ(big.at(2, 1), kRed);
}

TEST(Picture, AlphaMaskBlendsEachPixelByItsBrightness) {
    SkinFolder folder("mask8");
    Surface alpha(4, 1);
    alpha.set(0, 0, rgb(0, 0, 0));
    alpha.set(1, 0, rgb(255, 255, 255));
    alpha.set(2, 0, rgb(128, 128, 128));
    alpha.set(3, 0, rgb(64, 64, 64));
    folder.write_bmp("glass", Surface(4, 1, rgb(200, 100, 0)));
    folder.write_bmp("glass_8", alpha);
    const Picture p(folder.skin_path(), u"glass", 1);
    const Surface out = draw(p, 4, 1, rgb(0, 100, 200));
    EXPECT_EQ(out.at(0, 0), rgb(0, 100, 200));    // transparent
    EXPECT_EQ(out.at(1, 0), rgb(200, 100, 0));    // opaque, exactly
    EXPECT_EQ(out.at(2, 0), rgb(100, 100, 100));  // half way
    EXPECT_EQ(out.at(3, 0), rgb(50, 100, 150));

    // Drawn partly outside the clip, only the visible part changes.
    Surface part(4, 1, rgb(0, 100, 200));
    host::DeviceContext dc(part);
    dc.set_origin({-1, 0});
    dc.set_clip({1, 0, 2, 1});
    p.draw(dc, {0, 0}, {4, 1});
    EXPECT_EQ(part.at(0, 0), rgb(200, 100, 0));  // picture pixel 1, opaque
    EXPECT_EQ(part.at(1, 0), rgb(100, 100, 100));
    EXPECT_EQ(part.at(2, 0), rgb(0, 100, 200));
}

TEST(Picture, ArchiveEntriesComeFirstAndABrokenEntryEndsTheSearch) {
    SkinFolder folder("archive");
    folder.write_bmp("btn", Surface(2, 2, kGrey));  // beside the archive: not used
    folder.write_bmp("bad", Surface(2, 2, kGrey));
    // Info header of 64 bytes: the decoder refuses it, the direct reader does not.
    const std::string odd = picture_test::bmp_bytes(halves(), 64);
    folder.write("skin.zip",
                 picture_test::stored_zip(
                     {{"default.skin", "x"}, {"BTN.BMP", odd}, {"bad.gif", "GIF89a broken"}}));
    const std::u16string skin = folder.skin_path(u"skin.zip");
    const Picture btn(skin, u"btn", 1);
    ASSERT_TRUE(btn.has_bitmap());
    EXPECT_EQ(btn.natural_size(), host::Size(4, 2));
    EXPECT_EQ(draw(btn, 4, 2).at(3, 0), kBlue);
    EXPECT_FALSE(Picture(skin, u"bad", 1).has_bitmap());
}

TEST(Picture, TransparentAtMapsThePointThroughTheNineSlice) {
    SkinFolder folder("hit");
    // 6 x 1 mask: borders of 1 (opaque), middle 4 pixels: black, white, black, black.
    Surface mask(6, 1, host::kWhite);
    mask.set(1, 0, host::kBlack);
    mask.set(3, 0, host::kBlack);
    mask.set(4, 0, host::kBlack);
    folder.write_bmp("btn", Surface(6, 1, host::kWhite));
    folder.write_bmp("btn_1", mask);
    Picture p(folder.skin_path(), u"btn", 1);
    p.set_corners({host::Point{0, 0}, {1, 0}, {5, 1}, {6, 1}});
    const host::Point at{10, 0};
    const host::Size size{10, 1};                       // middle 8 wide
    EXPECT_TRUE(p.transparent_at({9, 0}, at, size));    // outside
    EXPECT_TRUE(p.transparent_at({20, 0}, at, size));   // outside (end exclusive)
    EXPECT_FALSE(p.transparent_at({10, 0}, at, size));  // left border
    EXPECT_FALSE(p.transparent_at({19, 0}, at, size));  // right border
    // Tiled: offset o maps to 1 + (o - 1) mod 4.
    EXPECT_FALSE(p.transparent_at({12, 0}, at, size));  // o=2 -> 2 white
    EXPECT_TRUE(p.transparent_at({13, 0}, at, size));   // o=3 -> 3 black
    EXPECT_FALSE(p.transparent_at({16, 0}, at, size));  // o=6 -> 2 white
    // Stretched: o maps to 1 + (o - 1) * 4 / 8.
    p.set_stretch(true);
    EXPECT_FALSE(p.transparent_at({13, 0}, at, size));  // o=3 -> 2 white
    EXPECT_TRUE(p.transparent_at({15, 0}, at, size));   // o=5 -> 3 black
    // Without a mask, any inside point is opaque.
    folder.write_bmp("plain", Surface(6, 1));
    EXPECT_FALSE(Picture(folder.skin_path(), u"plain", 1).transparent_at({2, 0}, {0, 0}, {6, 1}));
}

// A button's artwork: a dark 3-pixel frame, a light face with a stripe, its
// corners cut away by the one-bit mask. Drawn at many sizes, the corners stay
// transparent and the frame stays 3 pixels wide.
TEST(Picture, ButtonKeepsItsCornersAndFrameAtEverySize) {
    SkinFolder folder("button");
    const Pixel frame = rgb(40, 40, 90), face = rgb(200, 210, 240), stripe = rgb(240, 160, 40);
    Surface colour(16, 16, face), mask(16, 16, host::kWhite);
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 16; ++x) {
            if (x < 3 || y < 3 || x >= 13 || y >= 13) colour.set(x, y, frame);
            if (y == 8 && x >= 3 && x < 13) colour.set(x, y, stripe);
            const bool corner =
                (x + y < 2) || (15 - x + y < 2) || (x + 15 - y < 2) || (30 - x - y < 2);
            if (corner) {
                mask.set(x, y, host::kBlack);
                colour.set(x, y, host::kWhite);
            }
        }
    }
    folder.write_bmp("button", colour);
    folder.write_bmp("button_1", mask);
    Picture p(folder.skin_path(), u"button", 1);
    p.set_corners({host::Point{0, 0}, {4, 4}, {12, 12}, {16, 16}});
    Surface sheet(280, 172, kGrey);
    host::DeviceContext dc(sheet);
    std::int32_t x = 2;
    for (const host::Size size : {host::Size{16, 16}, {40, 24}, {70, 40}, {6, 6}, {120, 80}}) {
        for (const bool stretch : {false, true}) {
            p.set_stretch(stretch);
            const std::int32_t y = stretch ? 88 : 2;
            p.draw(dc, {x, y}, size);
            if (size.width >= 8 && size.height >= 8) {
                EXPECT_EQ(sheet.at(x, y), kGrey);
                EXPECT_EQ(sheet.at(x + size.width - 1, y + size.height - 1), kGrey);
                EXPECT_EQ(sheet.at(x + 2, y + size.height / 2), frame);
                EXPECT_EQ(sheet.at(x + size.width / 2, y + size.height - 3), frame);
                EXPECT_EQ(sheet.at(x + size.width / 2, y + 3), face);
            }
        }
        x += size.width + 4;
    }
    if (const char* dir = std::getenv("TL_PNG_OUT")) {
        Surface big(sheet.width() * 3, sheet.height() * 3);
        host::DeviceContext(big).stretch_blt(big.bounds(), sheet, sheet.bounds());
        host::save_png(big, std::filesystem::path(dir) / "nine_slice.png");
    }
}

}  // namespace
}  // namespace skinner
