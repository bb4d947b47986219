// Skin buttons on a Smartphone: OK and Cancel buttons become the soft keys.
#include <gtest/gtest.h>

#include <cstdlib>

#include "skin/button/skinned_form_fixture.h"
#include "skin/controls/control_check_box.h"
#include "skin/controls/soft_key_form.h"
#include "skin/properties/device_class.h"

namespace skinner {
namespace {

// The device class is read once per process: this binary emulates a phone.
const bool g_phone = [] { return setenv("TUNELATHE_DEVICE", "Smartphone", 1) == 0; }();

// One 240x260 dialog with a button whose Action is BUTTON_OK and whose Text is "Done", a
// BUTTON_CANCEL button and a check box; because the OK button's caption differs from its name, the
// left key's caption shows where it came from.
const char* const kSkin = R"({
  "version": "Tunelathe_1.1", "resolutions": [[240, 320]],
  "forms": {"FormDialog": {"properties": {"Size": [240, 260]}, "controls": {
    "btnOk": {"class": "Button", "properties": {"Position": [10, 10], "Size": [60, 20],
      "Action": "BUTTON_OK", "Text": "Done"}},
    "btnCancel": {"class": "Button", "properties": {"Position": [80, 10], "Size": [60, 20],
      "Action": "BUTTON_CANCEL", "Text": "Cancel"}},
    "chkLoop": {"class": "CheckBox", "properties": {"Position": [10, 40], "Size": [60, 20],
      "Text": "Loop"}}
  }}}
})";

class SmartphoneTest : public skin_tests::SkinnedFormFixture {
protected:
    void SetUp() override {
        // Checking the setenv result first tells a failed environment change apart from a failed
        // device detection.
        ASSERT_TRUE(g_phone);
        // Stops here, before the skin is loaded, if the device class did not come out as
        // Smartphone.
        ASSERT_TRUE(is_smartphone());
        load(kSkin);
        // The fixture owns the form, and each test builds its controls against *dialog, so the
        // form must exist before any test body runs.
        dialog = form(u"FormDialog");
    }
    std::unique_ptr<Form> dialog;
};

TEST_F(SmartphoneTest, OkAndCancelButtonsBecomeTheSoftKeys) {
    // On a phone the constructed buttons are neither drawn nor, for OK, wanting focus, since the
    // soft keys take their place.
    ControlButton ok(*dialog, u"btnOk"), cancel(*dialog, u"btnCancel");
    EXPECT_FALSE(ok.drawn());
    EXPECT_FALSE(cancel.drawn());
    EXPECT_FALSE(ok.wants_focus());

    // The placeholder id is overwritten: build_soft_key_left copies the OK button's id, its Text
    // as caption, and the button as target.
    MenuItem left(u"#FakeIdSoft1#", u"");
    build_soft_key_left(*dialog, left);
    EXPECT_EQ(left.id, u"btnOk");
    EXPECT_EQ(left.caption, u"Done");
    ASSERT_EQ(left.target, &ok);
    // Running the command with the item's id goes back through the button, so exactly one click is
    // recorded with the button as sender.
    left.target->execute_command(left.id);
    ASSERT_EQ(recorder.clicks.size(), 1u);
    EXPECT_EQ(recorder.clicks[0].sender, &ok);

    MenuItem right(u"#FakeIdSoft2#", u"");
    build_soft_key_right(*dialog, right);
    EXPECT_EQ(right.id, u"btnCancel");
    EXPECT_EQ(right.target, &cancel);
}

TEST_F(SmartphoneTest, ACheckBoxIsAMenuEntryWhoseMarkFollowsIt) {
    // Only the check box is constructed in this test, and the right key becomes its entry.
    ControlCheckBox loop(*dialog, u"chkLoop");
    EXPECT_FALSE(loop.drawn());
    MenuItem right(u"#FakeIdSoft2#", u"");
    build_soft_key_right(*dialog, right);
    EXPECT_EQ(right.id, u"chkLoop");
    EXPECT_FALSE(right.checked);
    right.target->execute_command(u"chkLoop");  // choosing it toggles the box
    EXPECT_TRUE(loop.checked());
    // A fresh item is built after the toggle, because `right` took its checked flag when it was
    // filled, before the box changed.
    MenuItem again(u"#FakeIdSoft2#", u"");
    build_soft_key_right(*dialog, again);
    EXPECT_TRUE(again.checked);
}

}  // namespace
}  // namespace skinner
