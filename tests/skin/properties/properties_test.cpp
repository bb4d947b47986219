/*
 * Tests the skin Properties queries end to end. It covers choosing a design scale for a screen,
 * matching device letters, checking a skin's version and fit, and reading scaled and translated
 * values of controls, forms and kinds. It also checks that listeners hear of reloads and language
 * changes, and the fatal reports for missing skin parts. Most tests compile kSkin into the
 * fixture's home, write its picture and load it at the default screen.
 */
#include <gtest/gtest.h>

#include "skin/properties/device_class.h"
#include "skin/properties/scale_choice.h"
#include "skin_fixture.h"

namespace {

using skin_tests::SkinFixture;
using skinner::Properties;

// The label carries one value for each getter type, including a negative Position, a lower-case
// cursor name and a stretched picture with four corners; the Button kind gives the kind tree a
// Width of 30.
const char* const kSkin = R"({
    "version": "Tunelathe_1.1", "resolutions": [[240, 320]], "pictures": ["pic"], "fonts": ["12 1 0 0 Tahoma"],
    "forms": {"FormMain": {"properties": {"Size": [240, 268], "Level": 7, "Background": {"picture": "pic", "rect": [0, 0, 8, 8]}},
      "controls": {"lbl": {"class": "Auto.Label", "properties": {
          "Width": 10, "Position": [3, -4], "Title": "Hello_key", "Plain": "no key here",
          "Ink": {"color": "#0A0B0C"}, "Cursor": "IBEAM", "Bad": "arrow", "Font": {"font": 0},
          "Face": {"picture": "pic", "corners": [[1, 1], [2, 2], [6, 6], [7, 7]], "stretch": true}}},
        "btn": {"class": "Auto.Button", "properties": {"Width": 4}}}}},
    "kinds": {"Button": {"properties": {"Width": 30}}}
})";

// Traced cases: 480 x 640 takes 240 x 320 at scale 2 and 640 x 480 takes 320 x 240 at scale 2; 300
// x 400 takes 240 x 320 at scale 1; 200 x 200 and 0 x 0 are smaller than both designs, so nothing
// is found and the scale stays 1.
TEST(ScaleChoice, PicksTheDesignThatLeavesTheLeastOfTheScreenUnused) {
    const skinner::SkinImage image(
        skin_tests::compile_skin(R"({"resolutions": [[240, 320], [320, 240]]})"));
    struct Case {
        host::Size screen;
        bool found;
        int scale;
    } cases[] = {
        {{480, 640}, true, 2}, {{240, 320}, true, 1},  {{640, 480}, true, 2}, {{320, 240}, true, 1},
        {{300, 400}, true, 1}, {{200, 200}, false, 1}, {{0, 0}, false, 1},
    };
    for (const Case& c : cases) {
        const skinner::ScaleChoice choice = skinner::choose_scale(image, c.screen);
        EXPECT_EQ(choice.found, c.found) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(choice.scale, c.scale) << c.screen.width << "x" << c.screen.height;
    }
    // All-zero entries never win.
    EXPECT_FALSE(
        skinner::choose_scale(skinner::SkinImage(skin_tests::compile_skin("{}")), {240, 320})
            .found);
}

// An empty letter list suits both values of the second argument; P suits only when it is false, S
// only when it is true, and PS suits the true case.
TEST(DeviceClass, LettersSuitTheDevice) {
    EXPECT_TRUE(skinner::good_for_device(u"", true));
    EXPECT_TRUE(skinner::good_for_device(u"", false));
    EXPECT_FALSE(skinner::good_for_device(u"P", true));
    EXPECT_TRUE(skinner::good_for_device(u"P", false));
    EXPECT_TRUE(skinner::good_for_device(u"PS", true));
    EXPECT_FALSE(skinner::good_for_device(u"S", false));
    EXPECT_FALSE(skinner::is_smartphone());  // the emulated device is a Pocket PC by default
}

class PropertiesTest : public SkinFixture {};

// A version tag must equal the skin's or be empty, and the screen must fit a design: 200 x 300 is
// smaller than 240 x 320 and fails. A devices list of S fails on the default device, which is not
// a smartphone.
TEST_F(PropertiesTest, CheckVersionWantsValidSkinDeviceTagAndFittingScreen) {
    picture("pic");
    auto p = load(kSkin);
    EXPECT_TRUE(p->check_version(u"Tunelathe_1.1", {480, 640}));
    EXPECT_TRUE(p->check_version(u"", {240, 320}));
    EXPECT_TRUE(p->check_version(u"", {0, 0}));
    EXPECT_FALSE(p->check_version(u"Tunelathe_1.0", {480, 640}));
    EXPECT_FALSE(p->check_version(u"", {200, 300}));
    EXPECT_TRUE(
        load(R"({"devices": "P", "resolutions": [[240, 320]]})")->check_version(u"", {240, 320}));
    EXPECT_FALSE(
        load(R"({"devices": "S", "resolutions": [[240, 320]]})")->check_version(u"", {240, 320}));
    // Without design resolutions a skin fits only the (0, 0) screen.
    EXPECT_FALSE(load("{}", {0, 0}, {0, 0}, "none.skin")->check_version(u"", {240, 320}));
    EXPECT_TRUE(load("{}", {0, 0}, {0, 0}, "none.skin")->check_version(u"", {0, 0}));
}

// Worked at scale 2: Width 10 reads 20 through scaled_integer but 10 through integer, Position 3,
// -4 becomes 6, -8, and the corners 2, 2 and 7, 7 become 4, 4 and 14, 14. Defaults such as
// Height's 5 and Size's 1, 1 come back unscaled.
TEST_F(PropertiesTest, GettersReadScaleAndTranslate) {
    picture("pic");
    // The dictionary takes both a key=value line and a key, space, value line, as the translate
    // check of Other shows.
    testing_support::write_file(home.root() / "English.lng",
                                "Hello_key=Hello there\r\nOther x\r\n");
    auto p = load(kSkin);  // 240 x 320 design on 480 x 640: scale 2
    ASSERT_EQ(p->scale(), 2);
    EXPECT_TRUE(p->load_language(u"/English.lng"));
    EXPECT_FALSE(p->load_language(u"/Missing.lng"));  // the old dictionary stays
    EXPECT_EQ(p->translate(u"Other"), u"x");
    EXPECT_EQ(p->translate(u"Nope"), u"Nope");
    EXPECT_EQ(p->translate(u"Nope", u"dflt"), u"dflt");

    // A text value that is a dictionary key is translated; one that is not comes back as written.
    EXPECT_EQ(p->text(u"FormMain", u"lbl", u"Title", u""), u"Hello there");
    EXPECT_EQ(p->text(u"FormMain", u"lbl", u"Plain", u""), u"no key here");
    EXPECT_EQ(p->text(u"FormMain", u"lbl", u"Missing", u"d"), u"d");
    EXPECT_EQ(p->scaled_integer(u"FormMain", u"lbl", u"Width", 5), 20);
    EXPECT_EQ(p->scaled_integer(u"FormMain", u"lbl", u"Height", 5), 5);
    EXPECT_EQ(p->integer(u"FormMain", u"lbl", u"Width", 5), 10);
    EXPECT_EQ(p->integer(u"FormMain", u"btn", u"Width", 5), 4);
    EXPECT_EQ(p->point(u"FormMain", u"lbl", u"Position", {1, 1}), (host::Point{6, -8}));
    EXPECT_EQ(p->point(u"FormMain", u"lbl", u"Size", {1, 1}), (host::Point{1, 1}));
    EXPECT_EQ(p->color(u"FormMain", u"lbl", u"Ink", {}), (skinner::Color{10, 11, 12, 0}));
    EXPECT_EQ(p->cursor(u"FormMain", u"lbl", u"Cursor", 1), 32513);
    EXPECT_EQ(p->cursor(u"FormMain", u"lbl", u"Bad", 1), 1);  // names match exactly
    EXPECT_EQ(p->cursor(u"FormMain", u"lbl", u"None", 1), 1);
    const skinner::Font font = p->font(u"FormMain", u"lbl", u"Font", {});
    ASSERT_NE(font.description(), nullptr);
    EXPECT_EQ(font.description()->height, 12);
    EXPECT_EQ(font.description()->scale, 2);
    EXPECT_TRUE(font.description()->bold);
    const skinner::Picture face = p->picture(u"FormMain", u"lbl", u"Face", {});
    EXPECT_TRUE(face.has_bitmap());
    EXPECT_TRUE(face.stretch());
    EXPECT_EQ(face.corners()[1], (host::Point{4, 4}));
    EXPECT_EQ(face.corners()[3], (host::Point{14, 14}));
    EXPECT_FALSE(p->picture(u"FormMain", u"lbl", u"Nothing", {}).has_bitmap());

    EXPECT_EQ(p->form_integer(u"FormMain", u"Level", 0), 7);
    // The form's 240 x 268 Size and the 8 x 8 background rect both double at scale 2.
    EXPECT_EQ(p->form_point(u"FormMain", u"Size", {}), (host::Point{480, 536}));
    EXPECT_EQ(p->form_picture(u"FormMain", u"Background", {}).natural_size(), (host::Size{16, 16}));
    ASSERT_EQ(p->control_count(u"FormMain"), 2u);
    EXPECT_EQ(p->control(u"FormMain", 0).name, u"lbl");
    EXPECT_EQ(p->control(u"FormMain", 1).class_name, u"Auto.Button");

    // Kinds: an empty form name asks the kind tree; an empty kind name gives the default.
    EXPECT_EQ(p->integer(u"", u"Button", u"Width", 0), 30);
    EXPECT_EQ(p->integer(u"", u"", u"Width", 9), 9);
    // The caches answer alternating questions the same way.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p->integer(u"FormMain", u"lbl", u"Width", 0), 10);
        EXPECT_EQ(p->integer(u"", u"Button", u"Width", 0), 30);
        EXPECT_EQ(p->integer(u"FormMain", u"btn", u"Width", 0), 4);
    }
}

// Reloading at 240 x 320 drops to scale 1, so Position reads unscaled. Each reload or language
// load calls an added listener once, and after remove_listener the count stays at 2. The bitmap
// count is taken after the first load and must match after the reload.
TEST_F(PropertiesTest, ReloadAndLanguageTellListenersAndShareBitmaps) {
    picture("pic");
    auto p = load(kSkin);
    struct Counter : skinner::PropertiesListener {
        int calls = 0;
        void on_properties_changed() override { ++calls; }
    } counter;
    p->add_listener(&counter);
    const std::size_t bitmaps = skinner::live_bitmap_count();
    p->reload(u"/skins/t.skin", {240, 320}, {0, 0});
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(p->scale(), 1);
    EXPECT_EQ(p->point(u"FormMain", u"lbl", u"Position", {}), (host::Point{3, -4}));
    EXPECT_EQ(skinner::live_bitmap_count(), bitmaps);  // the scale-2 bitmap went with the old load
    testing_support::write_file(home.root() / "x.lng", "a b\n");
    EXPECT_TRUE(p->load_language(u"/x.lng"));
    EXPECT_EQ(counter.calls, 2);
    p->remove_listener(&counter);
    p->reload(u"/skins/t.skin", {240, 320}, {0, 0});
    EXPECT_EQ(counter.calls, 2);
}

TEST_F(PropertiesTest, MissingSkinControlOrKindIsFatalWithItsReport) {
    picture("pic");
    struct Case {
        const char* what;
        void (*query)(Properties&);
        const char* line;
    } cases[] = {
        {"control", [](Properties& p) { p.integer(u"FormMain", u"nope", u"Width", 0); },
         "Gluck: Skin file {/skins/t.skin} form {FormMain} has no control {nope} @ "
         "report_no_control\n"},
        {"form of a control", [](Properties& p) { p.integer(u"FormOther", u"lbl", u"Width", 0); },
         "Gluck: Skin file {/skins/t.skin} form {FormOther} has no control {lbl} @ "
         "report_no_control\n"},
        {"kind", [](Properties& p) { p.integer(u"", u"Slider", u"Width", 0); },
         "Gluck: Skin file {/skins/t.skin} has no kind {Slider} @ report_no_form\n"},
    };
    for (const Case& c : cases) {
        auto p = load(kSkin);
        // Each query runs in a death-test child and must exit with the fatal code; the report it
        // wrote is then read from the log file and compared at its tail. A missing form of a
        // control gives the no-control report naming that form, and a missing kind goes through
        // report_no_form.
        EXPECT_EXIT(c.query(*p), ::testing::ExitedWithCode(platform::kFatalErrorExitCode), "")
            << c.what;
        const std::string log = log_text();
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), std::string(c.line).size())), c.line)
            << c.what;
    }
    // A file too short to be a skin yields an invalid Properties; querying it without a prior
    // check_version is fatal with the report_no_skin line.
    testing_support::write_file(home.root() / "skins" / "bad.skin", "too short");
    auto invalid =
        std::make_unique<Properties>(u"/skins/bad.skin", host::Size{480, 640}, host::Size{0, 0});
    EXPECT_EXIT(invalid->integer(u"", u"", u"Width", 0),
                ::testing::ExitedWithCode(platform::kFatalErrorExitCode), "");
    EXPECT_NE(
        log_text().find(
            "Gluck: Skin file {/skins/bad.skin} was invalid, but no check_version performed @ "
            "report_no_skin\n"),
        std::string::npos);
}

}  // namespace
