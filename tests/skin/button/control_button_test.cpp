/*
 * Tests ControlButton on a form loaded through SkinnedFormFixture. Each of the six states paints
 * its own picture cell, and a pointer press clicks only when released over the enabled button.
 * Enter clicks at the centre, the button's own name as a command clicks it, and black mask pixels
 * are not hit. Enter and Esc reach a form's default and cancel buttons. Clicks land in the
 * fixture's recorder with their sender and point.
 */
#include "skin/button/control_button.h"

#include <gtest/gtest.h>

#include "skin/form/container.h"
#include "skinned_form_fixture.h"

namespace skinner {
namespace {

using skin_tests::ExtraRecord;

// The six looks' colours, one 10 x 10 cell each in "looks".
constexpr host::Pixel kLookColour[6] = {host::rgb(200, 0, 0),   host::rgb(0, 200, 0),
                                        host::rgb(0, 0, 200),   host::rgb(200, 200, 0),
                                        host::rgb(200, 0, 200), host::rgb(100, 100, 100)};

// "looks" is a 60 x 10 picture of six 10-wide cells, and btnLooks, at (10, 10) with size 40 x 20,
// maps each state to one cell. btnHole uses "hole" for its Normal look. The FormYesNo buttons
// carry only the BUTTON_YES and BUTTON_CANCEL actions.
const char* const kSkin = R"({
  "version": "Tunelathe_1.1", "resolutions": [[240, 320]], "pictures": ["looks", "hole"],
  "fonts": ["9 0 0 0 DejaVu Sans"],
  "forms": {
    "FormButtons": {"properties": {"Size": [240, 268]}, "controls": {
      "btnLooks": {"class": "Button", "properties": {"Position": [10, 10], "Size": [40, 20],
        "Text": "Go",
        "Normal": {"picture": "looks", "rect": [0, 0, 10, 10]},
        "NormalFocus": {"picture": "looks", "rect": [10, 0, 10, 10]},
        "Pressed": {"picture": "looks", "rect": [20, 0, 10, 10]},
        "Highlighted": {"picture": "looks", "rect": [30, 0, 10, 10]},
        "HighlightedFocus": {"picture": "looks", "rect": [40, 0, 10, 10]},
        "Disabled": {"picture": "looks", "rect": [50, 0, 10, 10]}}},
      "btnHole": {"class": "Button", "properties": {"Position": [60, 10], "Size": [10, 10],
        "Normal": {"picture": "hole", "rect": [0, 0, 10, 10]}}}
    }},
    "FormYesNo": {"properties": {"Size": [240, 268]}, "controls": {
      "btnYes": {"class": "Button", "properties": {"Position": [10, 40], "Size": [40, 20],
        "Action": "BUTTON_YES"}},
      "btnNo": {"class": "Button", "properties": {"Position": [60, 40], "Size": [40, 20],
        "Action": "BUTTON_CANCEL"}}
    }}
  }
})";

class ControlButtonTest : public skin_tests::SkinnedFormFixture {
protected:
    void SetUp() override {
        // x / 10 picks the cell, so x from 0 to 9 is red and x from 50 to 59 is grey.
        picture("looks", 60, 10, [](int x, int) { return kLookColour[x / 10]; });
        // A hole of black (transparent) mask pixels in the middle.
        picture("hole", 10, 10, [](int, int) { return host::rgb(0, 0, 0); });
        // The black 4 x 4 square, local x and y from 3 to 6, is where btnHole is not hit, as the
        // hit tests below expect.
        picture("hole_1", 10, 10, [](int x, int y) {
            return x >= 3 && x < 7 && y >= 3 && y < 7 ? host::kBlack : host::kWhite;
        });
        // The extra records give btnLooks font 0 and white text for its Normal look.
        load(kSkin,
             {{u"FormButtons", u"btnLooks", skin_tests::font_record(u"Normal", 0)},
              {u"FormButtons", u"btnLooks", skin_tests::color_record(u"Normal", 255, 255, 255)}});
        buttons = form(u"FormButtons");
        looks = std::make_unique<ControlButton>(*buttons, u"btnLooks");
        hole = std::make_unique<ControlButton>(*buttons, u"btnHole");
    }

    std::unique_ptr<Form> buttons;
    std::unique_ptr<ControlButton> looks;
    std::unique_ptr<ControlButton> hole;
};

TEST_F(ControlButtonTest, EachStateDrawsItsLook) {
    buttons->activate(true);
    struct Case {
        const char* name;
        std::function<void()> enter;
        ButtonState state;
    };
    // The cases run in order, each starting from the state the one before left. Pressing Enter
    // goes to Pressed. Releasing it and moving the pointer over the button gives HighlightedFocus,
    // and moving the focus away keeps the highlight.
    const Case cases[] = {
        {"Normal", [&] { buttons->set_focus(hole.get()); }, state_normal},
        {"NormalFocus", [&] { buttons->set_focus(looks.get()); }, state_normal_focus},
        {"Pressed", [&] { looks->on_keydown(platform::key_enter); }, state_pressed},
        {"HighlightedFocus",
         [&] {
             looks->on_keyup(platform::key_enter);
             buttons->on_pointer_move({20, 20});
         },
         state_highlighted_focus},
        {"Highlighted", [&] { buttons->set_focus(hole.get()); }, state_highlighted},
        {"Disabled", [&] { looks->set_enabled(false); }, state_disabled},
    };
    for (const Case& c : cases) {
        c.enter();
        EXPECT_EQ(looks->state(), c.state) << c.name;
        const host::Surface s = paint(*looks);
        keep_png(s, std::string("button_") + c.name);
        // The look's colour fills the button (away from the text), nothing outside.
        EXPECT_EQ(s.at(12, 12), kLookColour[c.state]) << c.name;
        EXPECT_EQ(s.at(48, 28), kLookColour[c.state]) << c.name;
        EXPECT_EQ(s.at(50, 30), host::kWhite) << c.name;
        // The text is drawn in white in the middle of the button.
        int text = 0;
        // Counts pixels inside the button that differ from the look's colour; more than five means
        // text was drawn.
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 50; ++x) text += s.at(x, y) != kLookColour[c.state];
        EXPECT_GT(text, 5) << c.name;
    }
}

TEST_F(ControlButtonTest, PointerClicksOnlyWhenReleasedOverTheEnabledButton) {
    buttons->on_pointer_down({20, 20}, false);
    EXPECT_TRUE(looks->pressed());
    // Releasing outside ends the press without a click.
    buttons->on_pointer_up({100, 100});  // outside
    EXPECT_FALSE(looks->pressed());
    EXPECT_TRUE(recorder.clicks.empty());

    buttons->on_pointer_down({20, 20}, false);
    buttons->on_pointer_up({25, 22});
    ASSERT_EQ(recorder.clicks.size(), 1u);
    EXPECT_EQ(recorder.clicks[0].sender, looks.get());
    // A pointer click reports the release point, not the press point.
    EXPECT_EQ(recorder.clicks[0].point, host::Point(25, 22));

    looks->set_enabled(false);
    buttons->on_pointer_down({20, 20}, false);
    buttons->on_pointer_up({20, 20});
    // Once disabled, the button ignores the pointer, click() and its own name alike.
    looks->click();
    looks->execute_command(u"btnLooks");
    EXPECT_EQ(recorder.clicks.size(), 1u);
    EXPECT_EQ(looks->state(), state_disabled);
}

TEST_F(ControlButtonTest, EnterPressesAndItsReleaseClicksOnceAtTheCentre) {
    EXPECT_TRUE(looks->on_keydown(platform::key_enter));
    EXPECT_EQ(looks->state(), state_pressed);
    EXPECT_TRUE(looks->on_keyup(platform::key_enter));
    ASSERT_EQ(recorder.clicks.size(), 1u);
    // A keyboard click reports the centre: (10 + 40 / 2, 10 + 20 / 2) = (30, 20).
    EXPECT_EQ(recorder.clicks[0].point, host::Point(30, 20));
    // A key-up that never saw its key-down does not click.
    EXPECT_TRUE(looks->on_keyup(platform::key_enter));
    EXPECT_EQ(recorder.clicks.size(), 1u);
    // Losing the focus ends the key press without a click.
    looks->on_keydown(platform::key_enter);
    looks->on_blur();
    looks->on_keyup(platform::key_enter);
    EXPECT_EQ(recorder.clicks.size(), 1u);
    // Only Enter presses: space is not handled, and on_keydown returns false.
    EXPECT_FALSE(looks->on_keydown(platform::key_space));
}

TEST_F(ControlButtonTest, ItsOwnNameClicksIt) {
    looks->execute_command(u"btnOther");
    EXPECT_TRUE(recorder.clicks.empty());
    looks->execute_command(u"btnLooks");
    ASSERT_EQ(recorder.clicks.size(), 1u);
    EXPECT_EQ(recorder.clicks[0].point, host::Point(30, 20));
}

TEST_F(ControlButtonTest, ATransparentHoleIsNotHit) {
    EXPECT_TRUE(hole->hit_test({60, 10}));
    // (60, 10) is local (0, 0), outside the black square. (65, 15) is local (5, 5), inside it.
    // (70, 10) lies just past the 10-wide button.
    EXPECT_FALSE(hole->hit_test({65, 15}));
    EXPECT_FALSE(hole->hit_test({70, 10}));
    // A tap into the hole reaches no button.
    buttons->on_pointer_down({65, 15}, false);
    buttons->on_pointer_up({65, 15});
    EXPECT_TRUE(recorder.clicks.empty());
}

// Enter releases the first default button and then the first cancel button:
// only the one that was pressed clicks, so Enter answers Yes and Esc No.
TEST_F(ControlButtonTest, EnterAnswersOnlyYesAndEscOnlyNo) {
    auto yes_no = form(u"FormYesNo");
    ControlButton yes(*yes_no, u"btnYes"), no(*yes_no, u"btnNo");
    // With nothing focused, the form itself routes Enter and Esc to its default and cancel
    // buttons.
    yes_no->set_focus(nullptr);
    yes_no->on_keydown(platform::key_enter);
    EXPECT_TRUE(yes.pressed());
    yes_no->on_keyup(platform::key_enter);
    ASSERT_EQ(recorder.clicks.size(), 1u);
    EXPECT_EQ(recorder.clicks[0].sender, &yes);

    yes_no->on_keydown(platform::key_esc);
    yes_no->on_keyup(platform::key_esc);
    ASSERT_EQ(recorder.clicks.size(), 2u);
    EXPECT_EQ(recorder.clicks[1].sender, &no);
}

}  // namespace
}  // namespace skinner
