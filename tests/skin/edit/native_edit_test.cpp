/*
 * With the device set to Smartphone before the fixture builds its form, the edit control uses a
 * native "edit" window backend. The test checks that the native window matches the control's
 * rectangle and text, and that typing into it updates the control one change at a time.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "edit_fixture.h"
#include "host/window/window.h"
#include "skin/edit/control_edit_native_impl.h"

namespace {

class NativeEdit : public edit_tests::EditFixture {
protected:
    void SetUp() override {
        // This must come before EditFixture::SetUp, because that is where the control and its
        // backend are created.
        setenv("TUNELATHE_DEVICE", "Smartphone", 1);
        EditFixture::SetUp();
    }
    void TearDown() override {
        EditFixture::TearDown();
        // The variable is removed after teardown, so the other fixtures in this binary do not
        // inherit it.
        unsetenv("TUNELATHE_DEVICE");
    }
};

}  // namespace

TEST_F(NativeEdit, TheNativeBoxEditsAndTheControlFollowsEveryChange) {
    auto* native = dynamic_cast<skinner::ControlEditNativeImpl*>(edit->backend());
    ASSERT_NE(native, nullptr);
    EXPECT_FALSE(native->self_drawn());
    EXPECT_EQ(host::get_class_name(native->window()), u"edit");
    EXPECT_EQ(host::get_window_rect(native->window()), edit->rect());
    edit->set_text(u"ab");
    EXPECT_EQ(host::get_window_text(native->window()), u"ab");

    host::set_focus(native->window());
    automate("type cd");
    EXPECT_EQ(edit->text(), u"abcd");
    const std::string log = log_text();
    // Each typed character raises its own change notification, so the log shows the intermediate
    // "abc" as well as "abcd".
    EXPECT_NE(log.find("ControlEditNativeImpl::on_en_change text=abc\n"), std::string::npos);
    EXPECT_NE(log.find("ControlEditNativeImpl::on_en_change text=abcd\n"), std::string::npos);

    // A form-level key pressed in the native box reaches the form as well.
    form->key_answers.clear();
    automate("key Down");
    EXPECT_FALSE(form->key_answers.empty());
}
