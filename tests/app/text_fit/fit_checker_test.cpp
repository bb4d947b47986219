// The checker itself, on a small form with one control per fault it must
// find and controls that fit (or shorten with "…") beside them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/display/display.h"
#include "host/window/window.h"
#include "skin/controls/standard_controls.h"
#include "skin/form/form.h"
#include "skin/properties/properties.h"
#include "skin/test_skins.h"
#include "support/temp_dir.h"
#include "tests/app/text_fit/fit_checker.h"

namespace {

// One control per fault kind. lblTooTall needs more than its 20 pixels of height once wrapped,
// lblOneWord is a single word in a 30-pixel label, and btnLong's caption has only 40 pixels.
// btnBorders keeps 10 of its 60 pixels after its two 25-pixel borders, and btnPastBitmap's rect
// 4,4 sized 8 reaches 12,12 on the 8×8 grey bitmap. lblOutside ends at x 300 on a 240-wide form.
// lblFits, lblWraps, the ellipsis label and btnFits must not fault.
constexpr const char* kFitSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["grey"], "fonts": ["9 0 0 0 Tahoma"],
  "forms": {
    "FormFit": {
      "properties": {"Size": [240, 200], "StartPosition": 3,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 16]}},
      "controls": {
        "lblFits": {"class": "Auto.Frame", "properties": {
          "Position": [0, 0], "Size": [200, 20], "Font": {"font": 0}, "Text": "Fits"}},
        "lblWraps": {"class": "Auto.Frame", "properties": {
          "Position": [0, 20], "Size": [60, 60], "Font": {"font": 0}, "Wrap": 1,
          "Text": "one two three"}},
        "lblShortens": {"class": "Auto.Frame", "properties": {
          "Position": [0, 80], "Size": [30, 20], "Font": {"font": 0}, "Ellipsis": 1,
          "Text": "much too long for this"}},
        "lblTooTall": {"class": "Auto.Frame", "properties": {
          "Position": [0, 100], "Size": [60, 20], "Font": {"font": 0}, "Wrap": 1,
          "Text": "one two three four five six"}},
        "lblOneWord": {"class": "Auto.Frame", "properties": {
          "Position": [0, 120], "Size": [30, 40], "Font": {"font": 0}, "Wrap": 1,
          "Text": "Unbreakable"}},
        "btnFits": {"class": "Auto.Button", "properties": {
          "Position": [100, 20], "Size": [60, 20], "Font": {"font": 0}, "Text": "OK",
          "Normal": {"picture": "grey", "rect": [0, 0, 8, 8]}}},
        "btnLong": {"class": "Auto.Button", "properties": {
          "Position": [100, 40], "Size": [40, 20], "Font": {"font": 0}, "Text": "A long caption",
          "Normal": {"picture": "grey", "rect": [0, 0, 8, 8]}}},
        "btnBorders": {"class": "Auto.Button", "properties": {
          "Position": [100, 60], "Size": [60, 20], "Font": {"font": 0}, "Text": "Cancel",
          "BorderMin": [25, 0], "BorderMax": [25, 0]}},
        "btnPastBitmap": {"class": "Auto.Button", "properties": {
          "Position": [100, 80], "Size": [60, 20], "Font": {"font": 0}, "Text": "OK",
          "Normal": {"picture": "grey", "rect": [4, 4, 8, 8]}}},
        "lblOutside": {"class": "Auto.Frame", "properties": {
          "Position": [200, 180], "Size": [100, 20], "Font": {"font": 0}, "Text": "x"}}
      }
    }
  },
  "kinds": {}
})";

TEST(FitChecker, FindsTextsThatNeitherFitNorWrapNorShortenAndPicturesOutsideTheirBitmap) {
    testing_support::IsolatedHome home;
    skinner::register_standard_controls();
    std::string reason;
    ASSERT_TRUE(host::open_display(host::DisplayKind::headless, {240, 320}, &reason)) << reason;
    // The skin's "grey" picture is the 8×8 bitmap written beside it, which every rect in the skin
    // is checked against.
    skin_tests::write_bytes(home.root() / "skins" / "fit.skin", skin_tests::compile_skin(kFitSkin));
    skin_tests::write_bytes(home.root() / "skins" / "grey.bmp",
                            skin_tests::solid_bmp(8, 8, 90, 90, 90));
    {
        skinner::Properties properties(u"\\skins\\fit.skin", {240, 320}, {0, 0});
        ASSERT_TRUE(properties.impl().valid());
        skinner::Form form(nullptr, properties, u"FormFit", nullptr);
        // Lets the headless display finish pending work before the form is checked.
        host::pump_until_idle();

        text_fit::FitChecker checker("fixture");
        checker.check_container(form);
        std::set<std::string> faulted;
        for (const std::string& fault : checker.faults()) {
            // Each fault line reads "fixture, control NAME: …". Since 8 is the length of "control
            // ", the name runs from that point to the next colon.
            const auto at = fault.find("control ") + 8;
            faulted.insert(fault.substr(at, fault.find(':', at) - at));
        }
        EXPECT_EQ(faulted, (std::set<std::string>{"lblTooTall", "lblOneWord", "btnLong",
                                                  "btnBorders", "btnPastBitmap", "lblOutside"}))
            << testing::PrintToString(checker.faults());

        text_fit::FitChecker form_checker("fixture");
        form_checker.check_form_picture(properties, u"FormFit", u"Background");
        // BackgroundFocus is not set on FormFit, so its empty name gives no fault. Background's
        // rect 0,0,8,16 ends at 8,16 on an 8-pixel-high bitmap, which is the single fault.
        form_checker.check_form_picture(properties, u"FormFit", u"BackgroundFocus");
        ASSERT_EQ(form_checker.faults().size(), 1u);
        EXPECT_NE(
            form_checker.faults()[0].find("form FormFit: Background picture \"grey\" reaches 8,16"),
            std::string::npos)
            << form_checker.faults()[0];

        // A text set at run time is laid out by the label itself first.
        auto* fits = dynamic_cast<skinner::ControlFrame*>(text_fit::find_control(form, u"lblFits"));
        ASSERT_NE(fits, nullptr);
        text_fit::FitChecker later("fixture");
        // lblFits is 200 wide with no wrap, so the long text stays on one line and check_label
        // reports "1 line" in its message.
        later.check_label_text(*fits, u"A message far longer than the label is wide");
        ASSERT_EQ(later.faults().size(), 1u);
        EXPECT_NE(later.faults()[0].find("1 line"), std::string::npos) << later.faults()[0];
    }
    // The display closes only after the block has destroyed the form and its properties.
    host::close_display();
}

}  // namespace
