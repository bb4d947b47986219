#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "host/gfx/device_context.h"
#include "host/gfx/png_writer.h"
#include "skin/picture/picture.h"
#include "skin/picture/picture_files.h"
#include "tools/svgpic/alpha_split.h"

namespace {

namespace fs = std::filesystem;
using host::rgb;

TEST(AlphaSplit, ColourStaysStraightAndAlphaBecomesGrey) {
    struct Case {
        std::array<std::uint8_t, 4> rgba;
        host::Pixel colour, alpha;
    };
    const Case cases[] = {
        {{200, 100, 50, 255}, rgb(200, 100, 50), rgb(255, 255, 255)},
        {{200, 100, 50, 128}, rgb(200, 100, 50), rgb(128, 128, 128)},  // not premultiplied
        {{10, 20, 30, 1}, rgb(10, 20, 30), rgb(1, 1, 1)},
        {{90, 90, 90, 0}, host::kBlack, host::kBlack},  // invisible: any colour would do
    };
    std::vector<std::uint8_t> rgba;
    for (const Case& c : cases) rgba.insert(rgba.end(), c.rgba.begin(), c.rgba.end());
    const svgpic::SplitPicture split = svgpic::split_rgba(rgba, 2, 2);
    ASSERT_EQ(split.colour.size(), host::Size(2, 2));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(split.colour.at(i % 2, i / 2), cases[i].colour) << i;
        EXPECT_EQ(split.alpha.at(i % 2, i / 2), cases[i].alpha) << i;
    }
    // Too few bytes for the size: nothing, never a read past the end.
    EXPECT_TRUE(svgpic::split_rgba(rgba, 3, 2).colour.empty());
}

TEST(AlphaSplit, PictureWithoutAlphaIsOpaqueAndOtherBytesAreRefused) {
    const auto split =
        svgpic::split_png(host::encode_png(host::Surface(3, 1, rgb(1, 2, 3))), nullptr);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->colour.at(2, 0), rgb(1, 2, 3));
    EXPECT_EQ(split->alpha.at(2, 0), rgb(255, 255, 255));

    std::string reason;
    const std::string junk = "\x89PNG\r\n\x1a\n broken";
    EXPECT_FALSE(svgpic::split_png(
        {reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()}, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(svgpic::split_png({}, nullptr));
}

int run(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The build's road from SVG to a packed skin: rsvg-convert at 1x and 2x,
// svgpic, skinc --zip; then the loader reads the archive at both scales.
TEST(SvgPipeline, ScaleTwoDrawsTheSharpRenderingFromThePackedSkin) {
    picture_test::SkinFolder folder("svg_pipeline");
    const fs::path dir = folder.host();
    // A 4x2 design: a red bar from x 0.5 to 1.5 (blurred over two pixels at
    // scale 1, exactly pixels 1 and 2 at scale 2) and a half-transparent blue
    // square on the right.
    testing_support::write_file(dir / "mark.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"
        width="4" height="2"><rect x="0.5" y="0" width="1" height="2" fill="#ff0000"/>
        <rect x="2" y="0" width="2" height="2" fill="#0000ff" fill-opacity="0.5"/></svg>)");
    for (const auto& [zoom, base] : {std::pair{"1", "mark"}, std::pair{"2", "mark_x2"}}) {
        const fs::path rgba = dir / (std::string(base) + "_rgba.png");
        ASSERT_EQ(run(std::string(TL_RSVG_CONVERT) + " -z " + zoom + " -f png -o " + rgba.string() +
                      " " + (dir / "mark.svg").string()),
                  0);
        ASSERT_EQ(run(std::string(TL_BINARY_DIR) + "/tools/svgpic/svgpic " + rgba.string() + " " +
                      (dir / base).string()),
                  0);
        fs::remove(rgba);
    }
    for (const char* file : {"mark.png", "mark_8.png", "mark_x2.png", "mark_x2_8.png"})
        EXPECT_TRUE(fs::exists(dir / file)) << file;
    testing_support::write_file(dir / "mark.json", R"({"pictures": ["mark"]})");
    ASSERT_EQ(run(std::string(TL_BINARY_DIR) + "/tools/skinc/skinc " +
                  (dir / "mark.json").string() + " --zip -o " + (dir / "mark.skin").string()),
              0);
    // Only the archive remains: every picture must come from inside it.
    for (const char* file : {"mark.png", "mark_8.png", "mark_x2.png", "mark_x2_8.png"})
        fs::remove(dir / file);

    const host::Pixel grey = rgb(100, 100, 100);
    const auto draw = [&](std::int32_t scale) {
        const skinner::Picture p(folder.skin_path(u"mark.skin"), u"mark", scale);
        host::Surface out(4 * scale, 2 * scale, grey);
        if (!p.has_bitmap()) return out;
        EXPECT_EQ(p.natural_size(), host::Size(4 * scale, 2 * scale));
        host::DeviceContext dc(out);
        p.draw(dc, {0, 0}, out.size());
        return out;
    };
    const host::Surface two = draw(2);
    EXPECT_EQ(two.at(0, 0), grey);            // sharp: no trace of the bar
    EXPECT_EQ(two.at(1, 1), rgb(255, 0, 0));  // the bar, opaque
    EXPECT_EQ(two.at(2, 3), rgb(255, 0, 0));
    EXPECT_EQ(two.at(3, 0), grey);
    EXPECT_NEAR(host::blue_of(two.at(6, 2)), 177, 2);  // half blue over grey
    EXPECT_NEAR(host::red_of(two.at(6, 2)), 50, 2);

    const host::Surface one = draw(1);
    EXPECT_NE(one.at(0, 0), grey);  // the blurred bar's edge, blended
    EXPECT_NE(one.at(0, 0), rgb(255, 0, 0));
    EXPECT_NEAR(host::blue_of(one.at(3, 1)), 177, 2);
}

}  // namespace
