// skinc --render: a form of the sample skin through the real form engine on
// the headless screen, saved as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/gfx/image_decoder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kSkinc = std::string(TL_BINARY_DIR) + "/tools/skinc/skinc";
const std::string kSample = std::string(TL_SOURCE_DIR) + "/skins/sample/sample.json";

int run(const std::string& arguments, const fs::path& output) {
    const int status = std::system(
        ("TUNELATHE_LOG= " + kSkinc + " " + arguments + " >" + output.string() + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

host::Surface read_png(const fs::path& p) {
    const std::string bytes = testing_support::read_file(p);
    return host::decode_image(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST(SkincRender, SampleFormWithTemplatedPanelsRendersUnderTheShellsChrome) {
    testing_support::TempDir dir;
    const fs::path zip = dir.path() / "sample.skin";
    const fs::path png = dir.path() / "panels.png";
    const fs::path out = dir.path() / "out.txt";
    ASSERT_EQ(run(kSample + " --zip -o " + zip.string(), out), 0)
        << testing_support::read_file(out);
    ASSERT_EQ(run("--render " + zip.string() + " FormPanels -o " + png.string(), out), 0)
        << testing_support::read_file(out);
    fs::copy_file(png, std::string(TL_BINARY_DIR) + "/skinc_render_panels.png",
                  fs::copy_options::overwrite_existing);
    const host::Surface s = read_png(png);
    ASSERT_EQ(s.size(), host::Size(480, 640));
    // The form fills the work area below the 52-pixel top bar: its nine-slice
    // background has a dark 4-pixel frame around a lighter middle.
    EXPECT_EQ(s.at(1, 53), host::rgb(0x14, 0x1e, 0x32));
    EXPECT_EQ(s.at(300, 300), host::rgb(0x28, 0x3c, 0x5a));
    // pnlTop (its template's grey) holds pnlBadge (its own blue); pnlBottom is blue.
    EXPECT_EQ(s.at(30, 250), host::rgb(0xc8, 0xc8, 0xc8));
    EXPECT_EQ(s.at(460, 100), host::rgb(0xc8, 0xc8, 0xc8));
    EXPECT_EQ(s.at(60, 110), host::rgb(0x78, 0xa0, 0xdc));
    EXPECT_EQ(s.at(30, 560), host::rgb(0x78, 0xa0, 0xdc));
    EXPECT_EQ(s.at(460, 380), host::rgb(0x78, 0xa0, 0xdc));
    // The top bar and menu strip are the shell's.
    EXPECT_NE(s.at(300, 20), host::rgb(0x28, 0x3c, 0x5a));
    EXPECT_NE(s.at(300, 620), host::rgb(0x28, 0x3c, 0x5a));
}

TEST(SkincRender, MissingFormsAndBadSkinsAreClearErrors) {
    testing_support::TempDir dir;
    const fs::path skin = dir.path() / "sample.skin";
    const fs::path png = dir.path() / "x.png";
    const fs::path out = dir.path() / "out.txt";
    ASSERT_EQ(run(kSample + " --zip -o " + skin.string(), out), 0);
    EXPECT_EQ(run("--render " + skin.string() + " NoSuchForm -o " + png.string(), out), 1);
    EXPECT_NE(testing_support::read_file(out).find("has no form NoSuchForm"), std::string::npos);
    EXPECT_EQ(run("--render " + kSample + " FormPanels -o " + png.string(), out), 1);
    EXPECT_NE(testing_support::read_file(out).find("not a valid skin"), std::string::npos);
    EXPECT_EQ(run("--render " + skin.string() + " FormPanels --lang " +
                      (dir.path() / "none.lng").string() + " -o " + png.string(),
                  out),
              1);
    EXPECT_NE(testing_support::read_file(out).find("cannot read the language file"),
              std::string::npos);
    // A Smartphone's taller bars leave too little room for the form.
    EXPECT_EQ(
        run("--render " + skin.string() + " FormPanels --device Smartphone -o " + png.string(),
            out),
        1);
    EXPECT_NE(testing_support::read_file(out).find("has no form FormPanels for a 480x640"),
              std::string::npos);
    EXPECT_EQ(run("--render " + skin.string() + " -o " + png.string(), out), 2);  // no form named
    EXPECT_FALSE(fs::exists(png));
}

}  // namespace
