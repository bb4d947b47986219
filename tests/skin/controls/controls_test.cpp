// The label, menu, check box and picture controls and the automatic controls,
// on forms of a compiled test skin.
#include <gtest/gtest.h>

#include "host/window/window.h"
#include "skin/button/skinned_form_fixture.h"
#include "skin/controls/control_check_box.h"
#include "skin/controls/control_frame.h"
#include "skin/controls/control_menu.h"
#include "skin/controls/control_picture.h"
#include "skin/controls/form_menus.h"
#include "skin/controls/soft_key_form.h"
#include "skin/form/control_panel.h"

namespace skinner {
namespace {

// kRed fills the left 4 columns of the cells picture, and kBlue its right 4 columns and all of
// wide, so a pixel's colour tells which rect was drawn.
constexpr host::Pixel kRed = host::rgb(200, 0, 0), kBlue = host::rgb(0, 0, 200);

// Geometry used below: lblThree is 200 x 44, lblAuto has a 300 x 10 design, chk covers x 0..19 and
// y 60..79, and picWide puts a 100 x 50 picture in a 50 x 50 box; btnTitle has no position and is
// not drawn.
const char* const kSkin = R"({
  "version": "Tunelathe_1.1", "resolutions": [[240, 320]], "pictures": ["cells", "wide"],
  "fonts": ["9 0 0 0 DejaVu Sans"],
  "forms": {
    "FormControls": {"properties": {"Size": [240, 268]}, "controls": {
      "lblThree": {"class": "Frame", "properties": {"Position": [0, 0], "Size": [200, 44],
        "Wrap": 1, "Ellipsis": 1, "VAlignment": "TOP", "Text": "one\\ntwo\\nthree",
        "Normal": {"font": 0}}},
      "lblAuto": {"class": "Frame", "properties": {"Position": [0, 40], "Size": [300, 10],
        "AutoSize": 1, "BorderMin": [2, 3], "Text": "wide enough", "Normal": {"font": 0}}},
      "chk": {"class": "CheckBox", "properties": {"Position": [0, 60], "Size": [20, 20],
        "Text": "Off", "CheckedText": "On",
        "Normal": {"picture": "cells", "rect": [0, 0, 4, 4], "stretch": true},
        "CheckedNormal": {"picture": "cells", "rect": [4, 0, 4, 4], "stretch": true}}},
      "picWide": {"class": "Picture", "properties": {"Position": [100, 100], "Size": [50, 50],
        "Picture": {"picture": "wide", "rect": [0, 0, 100, 50]}}},
      "btnTitle": {"class": "Button", "properties": {"Action": "CAPTION", "Text": "Tunes"}},
      "btnCancel": {"class": "Button", "properties": {"Position": [0, 200], "Size": [40, 20],
        "Action": "BUTTON_CANCEL", "Text": "Cancel"}},
      "pnlFile": {"class": "Auto.Panel", "properties": {"Position": [0, 160], "Size": [240, 40]}}
    }},
    "FormAuto": {"properties": {"Size": [240, 268]}, "controls": {
      "btnAuto": {"class": "Auto.Button", "properties": {"Position": [0, 0], "Size": [20, 20]}},
      "lblAuto": {"class": "Auto.Frame", "properties": {"Position": [0, 30], "Size": [20, 20]}},
      "picAuto": {"class": "Auto.Picture", "properties": {"Position": [0, 60], "Size": [20, 20]}},
      "pnlAuto": {"class": "Auto.Panel", "properties": {"Position": [0, 90], "Size": [20, 20]}},
      "mine": {"class": "Button", "properties": {"Position": [0, 120], "Size": [20, 20]}}
    }}
  }
})";

// Gives each test the FormControls form; the tests construct the controls they need by name, while
// pnlFile, an Auto class, is made by the form itself.
class ControlsTest : public skin_tests::SkinnedFormFixture {
protected:
    void SetUp() override {
        // Normal's rect [0, 0, 4, 4] picks red, and CheckedNormal's [4, 0, 4, 4] picks blue.
        picture("cells", 8, 4, [](int x, int) { return x < 4 ? kRed : kBlue; });
        picture("wide", 100, 50, [](int, int) { return kBlue; });
        load(kSkin);
        controls = form(u"FormControls");
    }
    std::unique_ptr<Form> controls;
};

TEST_F(ControlsTest, LinesThatDoNotFitEndInAnEllipsis) {
    ControlFrame label(*controls, u"lblThree");
    ASSERT_EQ(label.lines(), (std::vector<std::u16string>{u"one", u"two", u"three"}));
    const host::Surface s = paint(label);
    keep_png(s, "frame_ellipsis");
    // Two lines fit in the height; the third line's place shows "…" alone.
    const Font font = properties->font(u"FormControls", u"lblThree", u"Normal", Font());
    const std::int32_t line = font.measure_text(u"one").height;
    ASSERT_GT(line, 8);
    ASSERT_LE(2 * line, 44);
    ASSERT_GT(3 * line, 44);
    // Counts non-white pixels in rows top..bottom - 1 across the label's 200 columns, never past
    // row 43, the label's last row.
    auto inked = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < std::min(bottom, 44); ++y)
            for (int x = 0; x < 200; ++x) n += s.at(x, y) != host::kWhite;
        return n;
    };
    EXPECT_GT(inked(0, line), 0);
    EXPECT_GT(inked(line, 2 * line), 0);
    EXPECT_GT(inked(2 * line, 44), 0);  // "…" where the third line would start
    for (int x = 0; x < 240; ++x) EXPECT_EQ(s.at(x, 44), host::kWhite);  // clipped to the label
}

TEST_F(ControlsTest, AutoSizeGrowsToTheTextButNeverBelowTheDesign) {
    ControlFrame label(*controls, u"lblAuto");
    // Each side of minimum_size is the larger of the design and the text extent: the width stays
    // 300, and the height rises to the text with its BorderMin margins.
    const host::Size min = label.minimum_size();
    EXPECT_EQ(min.width, 300);  // the design is wider than the text
    EXPECT_GT(min.height, 10);  // the text with its margins is taller than the design
    EXPECT_EQ(min.height, label.text_extent().height);
    // Empty text still gives one empty line, and the width does not fall below the design.
    label.set_text(u"");
    EXPECT_EQ(label.lines(), std::vector<std::u16string>{u""});
    EXPECT_EQ(label.minimum_size().width, 300);
}

TEST_F(ControlsTest, CheckBoxTogglesItsLookAndText) {
    ControlCheckBox box(*controls, u"chk");
    EXPECT_FALSE(box.checked());
    EXPECT_EQ(box.text(), u"Off");
    // Unchecked, the Normal cell draws red at (5, 65), inside the box.
    EXPECT_EQ(paint(box).at(5, 65), kRed);
    // A press and a release inside the box toggle it, raising one checked change and one click.
    controls->on_pointer_down({5, 65}, false);
    controls->on_pointer_up({5, 65});
    EXPECT_TRUE(box.checked());
    EXPECT_EQ(box.text(), u"On");
    EXPECT_EQ(recorder.checked_changes, 1);
    ASSERT_EQ(recorder.clicks.size(), 1u);
    const host::Surface s = paint(box);
    keep_png(s, "check_box_checked");
    EXPECT_EQ(s.at(5, 65), kBlue);
    box.set_checked(true);  // unchanged: no notification
    EXPECT_EQ(recorder.checked_changes, 1);
    // Once text is set explicitly, unchecking leaves it as it is instead of switching back to the
    // Text property.
    box.set_text(u"Both");
    box.set_checked(false);
    EXPECT_EQ(box.text(), u"Both");
}

TEST_F(ControlsTest, APictureShrinksToFitKeepingItsProportions) {
    ControlPicture pic(*controls, u"picWide");
    // The 100 x 50 picture halves to 50 x 25 to fit the 50 x 50 box and is centred vertically: 100
    // + (50 - 25) / 2 = 112.5 puts it at 112, so it covers rows 112..136.
    EXPECT_EQ(pic.picture_rect(), host::Rect(100, 112, 50, 25));
    const host::Surface s = paint(pic);
    EXPECT_EQ(s.at(100, 112), kBlue);
    EXPECT_EQ(s.at(149, 136), kBlue);
    // The rows just above and below the picture stay white, because the part of the box outside
    // the picture is not filled.
    EXPECT_EQ(s.at(120, 111), host::kWhite);
    EXPECT_EQ(s.at(120, 137), host::kWhite);
    // A point inside the drawn picture still misses, and the picture never takes focus.
    EXPECT_FALSE(pic.hit_test({120, 120}));
    EXPECT_FALSE(pic.wants_focus());
}

// A menu entry counts only while its panel shows: the soft keys offer the
// visible panel's entries alone, and a hidden panel's command does nothing.
TEST_F(ControlsTest, MenuEntriesOfHiddenPanelsAreNotOffered) {
    // The last control of FormControls is pnlFile; the reference cast throws if it is anything
    // else.
    auto& panel = dynamic_cast<ControlPanel&>(*controls->controls().back());
    ControlMenu select(*controls, u"Select", u":)", 5, u"#smartphone_ok#");
    // Start belongs to the panel's inner form, so whether it is offered follows the panel's
    // visibility.
    ControlMenu start(panel.inner(), u"Start", u":)", 6, u"#smartphone_ok#");
    // Only constructed menu entries are providers here, so the count is the two ControlMenus.
    EXPECT_EQ(menu_providers(*controls).size(), 2u);

    panel.set_visible(false);
    EXPECT_EQ(menu_providers(*controls), std::vector<MenuProvider*>{&select});
    MenuItem left(u"#FakeIdSoft1#", u"");
    // With one entry offered, the left key takes that entry's id and caption itself rather than a
    // list of children.
    build_soft_key_left(*controls, left);
    EXPECT_EQ(left.id, u"Select");
    EXPECT_EQ(left.caption, u":)");  // no language text for the name
    start.execute_command(u"Start");
    EXPECT_TRUE(recorder.commands.empty());

    panel.set_visible(true);
    MenuItem both(u"#FakeIdSoft1#", u"");
    build_soft_key_left(*controls, both);
    EXPECT_EQ(both.children.size(), 2u);
    // With two entries, the key becomes a parent named Action that holds both.
    EXPECT_EQ(both.caption, u"Action");
    start.execute_command(u"Start");
    EXPECT_EQ(recorder.commands, std::vector<std::u16string>{u"Start"});
}

// A dynamic entry's item is filled by the form each time the keys are built;
// its sub-items' commands come back to the entry and go on to the form.
TEST_F(ControlsTest, ADynamicMenuIsFilledByTheForm) {
    ControlMenu cancel(*controls, u"Cancel", u":)", 1, u"#smartphone_menu#");
    ControlMenu languages(ControlMenu::Dynamic{}, *controls, u"Menu", u":)", 2,
                          u"#smartphone_menu#");
    EXPECT_TRUE(languages.is_dynamic());
    // on_menu appends one child per id here each time the keys are built.
    recorder.menu_children = {u"Language_English", u"Language_Deutsch"};
    MenuItem right(u"#FakeIdSoft2#", u"");
    build_soft_key_right(*controls, right);
    // The plain Cancel entry comes first, followed by the two children filled in for the dynamic
    // entry.
    ASSERT_EQ(right.children.size(), 3u);
    EXPECT_EQ(right.children[0].id, u"Cancel");
    EXPECT_EQ(right.children[1].id, u"Language_English");
    EXPECT_EQ(right.children[1].target, &languages);
    // Running a filled child reaches the form's listener with the child's id, Language_Deutsch,
    // rather than the entry's own id, Menu.
    right.children[2].target->execute_command(right.children[2].id);
    EXPECT_EQ(recorder.commands, std::vector<std::u16string>{u"Language_Deutsch"});
}

TEST_F(ControlsTest, ACaptionButtonNamesTheFormWindow) {
    ControlButton title(*controls, u"btnTitle");
    // Constructing a CAPTION button sets the form window's text at once, and later text changes
    // follow it.
    EXPECT_EQ(host::get_window_text(controls->window()), u"Tunes");
    title.set_text(u"Settings");
    EXPECT_EQ(host::get_window_text(controls->window()), u"Settings");
    EXPECT_FALSE(title.drawn());
    EXPECT_FALSE(title.hit_test({1, 1}));
}

// On a Pocket PC with soft keys, BUTTON_CANCEL is drawn and is also a right
// soft-key entry while it is visible; Esc presses it.
TEST_F(ControlsTest, ACancelButtonIsASoftKeyEntryWhileVisible) {
    ControlButton cancel(*controls, u"btnCancel");
    // Unlike the caption button, this one is drawn and is the form's only provider.
    EXPECT_TRUE(cancel.drawn());
    ASSERT_EQ(menu_providers(*controls).size(), 1u);
    MenuItem right(u"#FakeIdSoft2#", u"");
    build_soft_key_right(*controls, right);
    // A button's entry uses the control's name as its id and its Text as its caption.
    EXPECT_EQ(right.id, u"btnCancel");
    EXPECT_EQ(right.caption, u"Cancel");
    EXPECT_EQ(right.target, &cancel);
    right.target->execute_command(right.id);  // choosing the entry clicks the button
    ASSERT_EQ(recorder.clicks.size(), 1u);

    cancel.set_visible(false);
    EXPECT_TRUE(menu_providers(*controls).empty());
    cancel.set_visible(true);
    EXPECT_EQ(menu_providers(*controls).size(), 1u);

    // With no focused control, Esc down and up reach the form, which clicks the cancel button a
    // second time.
    controls->set_focus(nullptr);
    controls->on_keydown(platform::key_esc);
    controls->on_keyup(platform::key_esc);
    EXPECT_EQ(recorder.clicks.size(), 2u);
}

TEST_F(ControlsTest, TheFactoryMakesTheAutomaticControls) {
    auto f = form(u"FormAuto");
    // Four of FormAuto's five controls have Auto classes; mine is a plain Button that the form
    // does not make.
    ASSERT_EQ(f->auto_control_count(), 4u);
    const auto& made = f->controls();
    // made lists the factory's controls in skin order: button, frame, picture, panel.
    EXPECT_NE(dynamic_cast<ControlButton*>(made[0]), nullptr);
    EXPECT_NE(dynamic_cast<ControlFrame*>(made[1]), nullptr);
    EXPECT_NE(dynamic_cast<ControlPicture*>(made[2]), nullptr);
    EXPECT_NE(dynamic_cast<ControlPanel*>(made[3]), nullptr);
    for (Control* c : made) EXPECT_FALSE(c->wants_focus());
}

}  // namespace
}  // namespace skinner
