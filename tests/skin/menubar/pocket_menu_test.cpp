// The Pocket PC's menu bars: soft-key mode on system version 5, toolbar mode
// on the older Pocket PC (TUNELATHE_DEVICE=PocketPC2003, read when a form's
// window is made).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "menubar_fixture.h"
#include "skin/menubar/menu_manager_impl_pocket.h"

namespace menubar_tests {
namespace {

using skinner::ControlMenuMainImpl;
using skinner::MenuManagerImplPocket;

// Sets the device variable before the base SetUp so the windows made during setup and in the test
// see soft-key mode. TearDown sets it back, so a test that called older() does not leave toolbar
// mode for the next test.
class PocketFixture : public MenuBarFixture {
protected:
    void SetUp() override {
        setenv("TUNELATHE_DEVICE", "PocketPC", 1);
        MenuBarFixture::SetUp();
    }
    void TearDown() override {
        MenuBarFixture::TearDown();
        setenv("TUNELATHE_DEVICE", "PocketPC", 1);
    }
    // Only windows made after the call see the older device, so each toolbar test calls this
    // first, before its form is built and shown.
    static void older() { setenv("TUNELATHE_DEVICE", "PocketPC2003", 1); }
    // The dynamic_cast on a reference throws std::bad_cast if the form got another manager, so a
    // wrong device setting fails the test loudly.
    static MenuManagerImplPocket& manager(skinner::Form& f) {
        return dynamic_cast<MenuManagerImplPocket&>(*f.menu_manager());
    }
};

TEST_F(PocketFixture, SoftKeyModeGivesTwoButtonsAndTheLeftOneSelects) {
    TestForm form(nullptr, *menus, u"FormMenu");
    ControlMenuMainImpl menu(form);
    // The third argument puts this provider on the left soft key; its label keeps an ampersand
    // that the button text checked below does not show.
    Provider select(form, u"Select", u"&Select", u"#smartphone_ok#");
    show(form);
    const host::Hwnd bar = bar_of(form);
    ASSERT_FALSE(host::is_null(bar));
    EXPECT_EQ(commands_of(bar), (std::vector<int>{100, 101}));
    EXPECT_EQ(host::menu_bar_button(bar, 0)->text, u"Select");
    automate("shot " + std::string(::testing::TempDir()) + "pocket_soft_keys.png");
    // F1 runs the left key's item. F2 adds nothing, because only the left key has a provider, so
    // exactly one command is recorded.
    automate("key F1");
    automate("key F2");
    EXPECT_EQ(form.commands, std::vector<std::u16string>{u"Select"});
    // Tapping the first button goes through the same command as F1, which brings the count to two.
    automate(tap_on(bar, 0));
    EXPECT_EQ(form.commands.size(), 2u);
    // Ids outside the known range are ignored.
    for (host::WParam id :
         {host::WParam{5}, host::WParam{99}, host::WParam{102}, host::WParam{4000}})
        host::send_message(form.window(), host::WM_COMMAND, id, 0);
    // The ids 5, 99, 102 and 4000 lie on both sides of the 100 to 101 pair, and none of them runs
    // a command.
    EXPECT_EQ(form.commands.size(), 2u);
}

// With each provider on its own button, placed by the numbers 1 and 2, "E&xit" must show as "Exit"
// on the second button.
TEST_F(PocketFixture, ToolbarModeGivesOneButtonPerProviderWithoutAmpersands) {
    older();
    TestForm form(nullptr, *menus, u"FormMenu");
    ControlMenuMainImpl menu(form);
    Provider select(form, u"Select", u"&Select", u"", 1);
    Provider exit(form, u"Exit", u"E&xit", u"", 2);
    show(form);
    const host::Hwnd bar = bar_of(form);
    ASSERT_FALSE(host::is_null(bar));
    EXPECT_EQ(commands_of(bar), (std::vector<int>{100, 101}));
    EXPECT_EQ(host::menu_bar_button(bar, 0)->text, u"Select");
    EXPECT_EQ(host::menu_bar_button(bar, 1)->text, u"Exit");
    automate("shot " + std::string(::testing::TempDir()) + "pocket_toolbar.png");
    automate(tap_on(bar, 1));
    EXPECT_EQ(form.commands, std::vector<std::u16string>{u"Exit"});
}

TEST_F(PocketFixture, ADropDownReopenedRenumbersItsEntries) {
    older();
    TestForm form(nullptr, *menus, u"FormMenu");
    ControlMenuMainImpl menu(form);
    Provider file(form, u"File", u"File", u"", 1);
    file.children = {u"One", u"Two", u"Three"};
    show(form);
    MenuManagerImplPocket& m = manager(form);
    host::PopupMenu popup;
    // The popup's address travels in the WParam, the way a menu handle would arrive. 100 is the
    // command of the File button, so its children fill the popup.
    m.on_init_menu_popup(form, reinterpret_cast<host::WParam>(&popup), 100);
    ASSERT_EQ(popup.size(), 3u);
    // The entries are numbered upward from the button's command plus one: three children give 101,
    // 102 and 103.
    EXPECT_EQ(popup.entries()[0].command, 101u);
    EXPECT_EQ(popup.entries()[2].command, 103u);
    file.children = {u"Four"};
    // Reopening after the children changed numbers them again from 101. This leaves 103 naming no
    // entry, while 101 now names "Four".
    m.on_init_menu_popup(form, reinterpret_cast<host::WParam>(&popup), 100);
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(popup.entries()[0].command, 101u);
    m.on_command(form, 103, 0);  // from the first opening: beyond the entries now
    EXPECT_TRUE(form.commands.empty());
    m.on_command(form, 101, 0);
    EXPECT_EQ(form.commands, std::vector<std::u16string>{u"Four"});
}

TEST_F(PocketFixture, AStaleToolbarButtonNamesNoProvider) {
    older();
    TestForm form(nullptr, *menus, u"FormMenu");
    ControlMenuMainImpl menu(form);
    Provider first(form, u"A", u"A", u"", 1, true);
    auto second = std::make_unique<Provider>(form, u"B", u"B", u"", 2, true);
    show(form);
    MenuManagerImplPocket& m = manager(form);
    // The bar still has button 101 for the destroyed provider, so opening its popup must find
    // nothing to list and stay empty.
    second.reset();  // the bar is rebuilt only after the next message
    host::PopupMenu popup;
    m.on_init_menu_popup(form, reinterpret_cast<host::WParam>(&popup), 101);
    EXPECT_EQ(popup.size(), 0u);
}

// Each shown form takes the next free toolbar id, counting down from 121. Closing the second form
// frees 120, and the next form gets 120 back.
TEST_F(PocketFixture, FiveToolbarsLiveAtOnceAndAClosedFormGivesItsIdBack) {
    older();
    std::vector<std::unique_ptr<TestForm>> forms;
    std::vector<std::unique_ptr<ControlMenuMainImpl>> mains;
    auto open = [&] {
        forms.push_back(std::make_unique<TestForm>(nullptr, *menus, u"FormMenu"));
        mains.push_back(std::make_unique<ControlMenuMainImpl>(*forms.back()));
        show(*forms.back());
        return manager(*forms.back()).resource_id();
    };
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(open());
    EXPECT_EQ(ids, (std::vector<int>{121, 120, 119, 118, 117}));
    // The menu object is destroyed before the form it was built on, the same order the loop at the
    // end keeps.
    mains[1].reset();
    forms[1].reset();
    EXPECT_EQ(open(), 120);
    // The sixth bar is the fatal report ("Add more tolbar ids ...").
    EXPECT_EXIT(open(), ::testing::ExitedWithCode(platform::kFatalErrorExitCode), "");
    // The forms are closed in reverse order, each menu before its form. The null pair left at
    // index 1 pops harmlessly.
    while (!forms.empty()) {
        mains.pop_back();
        forms.pop_back();
    }
}

}  // namespace
}  // namespace menubar_tests
