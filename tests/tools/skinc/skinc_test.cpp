/*
 * Tests the skinc skin compiler two ways: its library calls inside the process, and its executable
 * through the shell. A compiled JSON source, read back, printed as source and compiled again, must
 * give the identical bytes. The command-line test compiles the sample skin plain and zipped, dumps
 * the archive and recompiles it, checks the report, and expects status 1 with a named cause and no
 * output file when a source or picture is bad. Another test shows that names and string values
 * must fit in the image's first 64 KB.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/core/text.h"
#include "skin/file/skin_image.h"
#include "skin/test_skins.h"
#include "tools/skinc/skin_reader.h"
#include "tools/skinc/source_printer.h"

namespace {

namespace fs = std::filesystem;
using skin_tests::compile_skin;

const std::string kSkinc = std::string(TL_BINARY_DIR) + "/tools/skinc/skinc";
const std::string kSample = std::string(TL_SOURCE_DIR) + "/skins/sample/sample.json";

// Sends both standard output and error to `output`, so tests read the messages from that file.
// Returns -1 when the tool did not exit normally.
int run(const std::string& arguments, const fs::path& output) {
    const int status =
        std::system((kSkinc + " " + arguments + " >" + output.string() + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::uint8_t> dump_and_recompile(const std::vector<std::uint8_t>& image) {
    skinc::SkinSource skin;
    std::string error;
    EXPECT_TRUE(skinc::read_skin(image, skin, error)) << error;
    return compile_skin(skinc::print_source(skin));
}

TEST(Skinc, DumpOfACompiledSourceCompilesToTheSameBytes) {
    // The source packs in edge cases that a lossy dump would change: repeated and backslashed
    // picture names, zero and negative resolutions, 32767 and -2147483648, corners up to 65535,
    // escaped text with a surrogate pair, an empty class, an unlisted control, and forms and kinds
    // out of alphabetical order.
    const std::vector<std::uint8_t> image = compile_skin(R"({
        "version": "V", "devices": "PS", "resolutions": [[240, 320], [0, 0], [-1, 7]],
        "pictures": ["a", "a", "dir\\b"], "fonts": ["12 1 0 0 Tahoma", "9 0 0 0 Two Words"],
        "forms": {"Zed": {}, "FormMain": {"properties": {"Size": [-5, 32767], "Big": -2147483648,
            "Tint": {"color": "#01020304"}, "Text": "tab\t\"quoted\" \u00e9\u2026 \ud83c\udfb5",
            "P": {"picture": 1, "corners": [[0, 0], [1, 1], [65535, 2], [65535, 3]], "stretch": false},
            "F": {"font": "9 0 0 0 Two Words"}},
          "controls": {"z": {"class": "Auto.Button"}, "a": {"class": ""}, "hidden": {"listed": false,
            "properties": {"X": 1}}}}},
        "kinds": {"K2": {}, "K1": {"properties": {"Q": {"picture": "dir\\b", "rect": [1, 2, 3, 4]}}}}
    })");
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(dump_and_recompile(image), image);
}

TEST(Skinc, CommandLineCompilesPacksDumpsAndChecks) {
    testing_support::TempDir dir;
    const fs::path skin = dir.path() / "sample.skin";
    const fs::path zip = dir.path() / "sample.zip";
    const fs::path dumped = dir.path() / "dumped.json";
    const fs::path again = dir.path() / "again.skin";
    const fs::path out = dir.path() / "out.txt";
    ASSERT_EQ(run(kSample + " -o " + skin.string(), out), 0) << testing_support::read_file(out);
    ASSERT_EQ(run(kSample + " --zip -o " + zip.string(), out), 0)
        << testing_support::read_file(out);
    // Dumping the zip and compiling the dump must reproduce the plain skin byte for byte, so the
    // archive's skin and the plain -o output agree.
    ASSERT_EQ(run("--dump " + zip.string() + " -o " + dumped.string(), out), 0);
    ASSERT_EQ(run(dumped.string() + " -o " + again.string(), out), 0)
        << testing_support::read_file(out);
    EXPECT_EQ(testing_support::read_file(again), testing_support::read_file(skin));

    // The archive holds the skin and its pictures; the loader takes it whole.
    EXPECT_EQ(run("--check " + zip.string(), out), 0);
    const std::string report = testing_support::read_file(out);
    // Each line is searched for on its own, so the checks do not depend on the report's order or
    // on lines not listed here.
    for (const char* line : {"valid: yes\n", "version: Tunelathe_1.1\n", "devices: any\n",
                             "design resolutions: 240x320 320x240\n", "screen 480x640: scale 2\n",
                             "pictures: 2 of 2 loaded\n",
                             "  FormMain\n    lblTitle (Auto.Label)\n    btnStart (Auto.Button)\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;

    // The plain skin alone, away from its pictures, is invalid and names the picture.
    EXPECT_EQ(run("--check " + skin.string() + " --screen 240x320", out), 1);
    EXPECT_NE(testing_support::read_file(out).find("failed picture: background\n"),
              std::string::npos);

    // Packing needs every listed picture; the error names the missing one.
    testing_support::write_file(dir.path() / "lonely.json", R"({"pictures": ["nowhere"]})");
    EXPECT_EQ(run((dir.path() / "lonely.json").string() + " --zip -o " + (dir.path() / "l.zip").string(), out), 1);
    EXPECT_NE(testing_support::read_file(out).find("picture \"nowhere\": no image file"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "l.zip"));
    // A JPEG is no picture of an archive: the loader would not find it there.
    testing_support::write_file(dir.path() / "photo.jpg", "\xFF\xD8\xFF");
    testing_support::write_file(dir.path() / "photo.json", R"({"pictures": ["photo"]})");
    EXPECT_EQ(run((dir.path() / "photo.json").string() + " --zip -o " + (dir.path() / "p.zip").string(), out), 1);
    EXPECT_NE(testing_support::read_file(out).find("picture \"photo\": no image file"), std::string::npos);

    // The shell empties out.txt before skinc opens it, so this dumps an empty file and must fail
    // with status 1.
    EXPECT_EQ(run("--dump " + out.string(), out), 1);  // not a skin
    // No arguments at all is a usage error, status 2.
    EXPECT_EQ(run("", out), 2);
}

TEST(Skinc, SourceErrorsNameFileFormControlAndProperty) {
    testing_support::TempDir dir;
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {R"({"forms": {"F": {"controls": {"c": {"properties": {"Pos": [1]}}}}}})",
         "bad.json: line 1: form \"F\" control \"c\" property \"Pos\": expected [x, y]"},
        {"{\n\"kinds\": {\"K\": {\"properties\": {\n\"Ink\": {\"color\": \"#12\"}}}}}",
         "bad.json: line 3: kind \"K\" property \"Ink\": expected a colour"},
        {R"({"forms": {"F": {"properties": {"P": {"picture": "nope", "rect": [0, 0, 1, 1]}}}}})",
         "form \"F\" property \"P\": no picture \"nope\""},
        {R"({"fonts": ["12"], "forms": {"F": {"properties": {"Fn": {"font": 3}}}}})",
         "form \"F\" property \"Fn\": no font with index 3"},
        {R"({"forms": {"F": {"properties": {"W": 2147483648}}}})",
         "property \"W\": number 2147483648 is outside"},
        {R"({"forms": {"F": {"properties": {"W": 1.5}}}})",
         "property \"W\": expected a whole number"},
        {R"({"version": "0123456789012345678901234567890123"})",
         "version is longer than 31 characters"},
        {R"({"forms": {"F": {"propertys": {}}}})", "form \"F\": unknown member \"propertys\""},
        {R"({"forms": {"F": {}, "F": {}}})", "duplicate member \"F\""},
        {R"({"forms": {"F": {"properties": {"A": 1)", "bad.json: line 1: expected ',' or '}'"},
    };
    const fs::path out = dir.path() / "out.txt";
    for (const Case& c : cases) {
        // Every case rewrites the same bad.json. A failed compile must not leave x.skin behind, or
        // the next case's check would be meaningless.
        testing_support::write_file(dir.path() / "bad.json", c.source);
        EXPECT_EQ(
            run((dir.path() / "bad.json").string() + " -o " + (dir.path() / "x.skin").string(),
                out),
            1)
            << c.source;
        EXPECT_NE(testing_support::read_file(out).find(c.message), std::string::npos)
            << c.message << "\n"
            << testing_support::read_file(out);
        EXPECT_FALSE(fs::exists(dir.path() / "x.skin")) << c.source;
    }
}

TEST(Skinc, NamesAndStringValuesMustFitTheFirst64KB) {
    // Forty values of about 1000 characters each overflow the 64 KB window. The error must name a
    // property whose name starts with T3, one of T3 and T30 to T39.
    const std::string long_text(1000, 'x');
    std::string properties;
    for (int i = 0; i < 40; ++i)
        properties += (i ? ", " : "") + std::string("\"T") + std::to_string(i) + "\": \"" +
                      long_text + std::to_string(i) + "\"";
    skinc::SkinSource skin;
    std::string error;
    ASSERT_TRUE(skinc::read_source("{\"forms\": {\"F\": {\"properties\": {" + properties + "}}}}",
                                   "big.json", skin, error));
    std::vector<std::uint8_t> image;
    EXPECT_FALSE(skinc::write_skin(skin, image, error));
    EXPECT_NE(error.find("do not fit in the first 64 KB"), std::string::npos) << error;
    EXPECT_NE(error.find("form \"F\" property \"T3"), std::string::npos) << error;
    // Thirty of them fit, and the last string value still lies inside the window.
    skin.forms[0].set.properties.resize(30);
    ASSERT_TRUE(skinc::write_skin(skin, image, error)) << error;
    const skinner::SkinImage loaded(image);
    EXPECT_EQ(loaded.string(loaded.find_node(loaded.form_root(), u"F"), u"T29"),
              host::utf8_to_utf16(long_text + "29"));
}

}  // namespace
