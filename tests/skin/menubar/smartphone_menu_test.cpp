// The Smartphone's soft keys and Back key (a binary of its own: the device
// class is fixed for the life of a process).
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/menubar/shell_back.h"
#include "menubar_fixture.h"
#include "skin/menubar/menu_manager_impl_smartphone.h"
#include "skin/properties/device_class.h"

namespace menubar_tests {
namespace {

using skinner::ControlMenuMainImpl;
using skinner::MenuManagerImplSmartphone;

// Sets the Smartphone device before the base SetUp. The assert stops the test early if this
// process still reports another device class.
class PhoneFixture : public MenuBarFixture {
protected:
    void SetUp() override {
        setenv("TUNELATHE_DEVICE", "Smartphone", 1);
        MenuBarFixture::SetUp();
        ASSERT_TRUE(skinner::is_smartphone());
    }
};

// A form that takes Esc when asked to.
class BackForm : public TestForm {
public:
    using TestForm::TestForm;
    // Records every key it gets, and reports a key as handled only for Esc while takes_esc is set.
    // Backspace is never taken.
    bool on_keydown(platform::KeyCode key) override {
        keys.push_back(key);
        return takes_esc && key == platform::key_esc;
    }
    std::vector<platform::KeyCode> keys;
    bool takes_esc = false;
};

TEST_F(PhoneFixture, TheLeftSoftKeyShowsAndRunsTheOkItem) {
    TestForm form(nullptr, *menus, u"FormMenu");
    ControlMenuMainImpl menu(form);
    Provider select(form, u"Select", u"Select", u"#smartphone_ok#");
    show(form);
    const host::Hwnd bar = bar_of(form);
    ASSERT_FALSE(host::is_null(bar));
    // The bar's two buttons carry the left and right soft-key ids, in that order.
    EXPECT_EQ(commands_of(bar), (std::vector<int>{MenuManagerImplSmartphone::kLeftKey,
                                                  MenuManagerImplSmartphone::kRightKey}));
    EXPECT_EQ(host::menu_bar_button(bar, 0)->text, u"Select");
    automate("shot " + std::string(::testing::TempDir()) + "phone_soft_keys.png");
    // F1 presses the left soft key, which runs the "#smartphone_ok#" provider once.
    automate("key F1");
    EXPECT_EQ(form.commands, std::vector<std::u16string>{u"Select"});
    automate("key F2");  // the right key has nothing to run
    EXPECT_EQ(form.commands.size(), 1u);
}

// Back reaches the form first as Esc and then as Backspace. Only when neither is taken by a
// top-level form does the shell go back.
TEST_F(PhoneFixture, BackOnATopLevelFormThatTakesNeitherKeyGoesBack) {
    BackForm form(nullptr, *menus, u"FormMenu");
    ControlMenuMainImpl menu(form);
    show(form);
    // The count is compared against a snapshot, so go-backs from earlier tests in this process do
    // not matter.
    const int before = host::shell_go_back_count();
    automate("key Backspace");
    EXPECT_EQ(form.keys,
              (std::vector<platform::KeyCode>{platform::key_esc, platform::key_backspace}));
    EXPECT_EQ(host::shell_go_back_count(), before + 1);
    form.takes_esc = true;
    // Now the form takes Esc, so the key stops there and the shell count stays where it was.
    automate("key Backspace");
    EXPECT_EQ(host::shell_go_back_count(), before + 1);
}

// The dialog has an owner form, so even with both keys untaken the shell count must not move.
TEST_F(PhoneFixture, BackInADialogNeverGoesBack) {
    TestForm main(nullptr, *menus, u"FormMenu");
    BackForm dialog(&main, *menus, u"DialogMenu");
    ControlMenuMainImpl menu(dialog);
    show(dialog);
    const int before = host::shell_go_back_count();
    automate("key Backspace");
    EXPECT_EQ(dialog.keys,
              (std::vector<platform::KeyCode>{platform::key_esc, platform::key_backspace}));
    EXPECT_EQ(host::shell_go_back_count(), before);
}

}  // namespace
}  // namespace menubar_tests
