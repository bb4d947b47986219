/*
 * Tests turning a MenuItem tree into a host popup menu and showing it modally on a headless
 * display. append_menu_items numbers the commands into parallel id and target lists, and
 * show_popup_menu runs the menu. Keystrokes reach the open menu through a driver window whose
 * posted message is handled inside the menu's loop. run_popup_choice then sends the chosen id to
 * its target.
 */
#include "skin/controls/popup_menus.h"

#include <gtest/gtest.h>

#include "host/display/automation.h"
#include "host/display/display.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "skin/button/skinned_form_fixture.h"

namespace skinner {
namespace {

// An EventSink that records each command id it receives.
struct Target : EventSink {
    std::vector<std::u16string> commands;
    int execute_command(const std::u16string& id) override {
        commands.push_back(id);
        return 0;
    }
};

// Cut (checked), Copy (greyed, separator after), More > {Paste} (separator
// after the last child: never drawn).
MenuItem clipboard_menu(Target* t) {
    MenuItem root(u"#FakeId#", u"");
    MenuItem cut(u"Cut", u"Cu&t");
    cut.shortcut = u"Ctrl+X";
    cut.checked = true;
    cut.target = t;
    MenuItem copy(u"Copy", u"Copy");
    copy.enabled = false;
    copy.separator_after = true;
    copy.target = t;
    MenuItem more(u"More", u"More");
    MenuItem paste(u"Paste", u"Paste");
    paste.target = t;
    paste.separator_after = true;
    more.children.push_back(paste);
    more.separator_after = true;
    // Items go into their parents' vectors by push_back, which copies them, so every setting has
    // to be made before it.
    root.children.push_back(cut);
    root.children.push_back(copy);
    root.children.push_back(more);
    return root;
}

TEST(AppendMenuItems, CommandsSeparatorsAndSubMenus) {
    Target t;
    host::PopupMenu menu;
    // Index 0 holds a placeholder, so the first command is numbered 1, and ids[n] and targets[n]
    // belong to command n.
    std::vector<std::u16string> ids{u""};
    std::vector<EventSink*> targets{nullptr};
    append_menu_items(clipboard_menu(&t), menu, ids, targets);
    // Only leaves get numbers: the sub-menu More has no id, so Paste becomes command 3.
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"", u"Cut", u"Copy", u"Paste"}));
    EXPECT_EQ(targets[1], &t);
    const auto& e = menu.entries();
    ASSERT_EQ(e.size(), 4u);  // Cut, Copy, separator, More; none after the last
    EXPECT_EQ(e[0].command, 1u);
    EXPECT_EQ(e[0].caption, u"Cu&t");
    EXPECT_EQ(e[0].shortcut, u"Ctrl+X");
    EXPECT_TRUE(e[0].checked());
    EXPECT_TRUE(e[1].greyed());
    EXPECT_EQ(e[2].kind, host::PopupMenu::Kind::separator);
    ASSERT_EQ(e[3].kind, host::PopupMenu::Kind::submenu);
    ASSERT_EQ(e[3].submenu->size(), 1u);
    EXPECT_EQ(e[3].submenu->entries()[0].command, 3u);
}

// Points at the script of the show call in progress; the driver reads it when its message arrives.
std::vector<std::string>* g_script = nullptr;

host::LResult driver_proc(host::Hwnd hwnd, std::uint32_t m, host::WParam w, host::LParam l) {
    // Only the posted WM_USER + 1 message runs the script; every other message goes to the default
    // procedure.
    if (m != host::WM_USER + 1) return host::def_window_proc(hwnd, m, w, l);
    for (const std::string& line : *g_script) host::run_automation_command(line);
    return 0;
}

class ShowPopupMenuTest : public skin_tests::SkinnedFormFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(host::open_display(host::DisplayKind::headless, {240, 320}));
        load(R"({"version": "Tunelathe_1.1", "resolutions": [[240, 320]],
                 "forms": {"FormMenu": {"properties": {"Size": [240, 268]}, "controls": {}}}})");
        f = form(u"FormMenu");
        // SetUp runs for each test, so the class is registered only the first time.
        if (!host::class_exists(u"MenuDriver"))
            host::register_class({u"MenuDriver", 0, driver_proc});
        host::WindowCreate c;
        c.class_name = u"MenuDriver";
        driver = host::create_window(c);
    }
    void TearDown() override {
        host::destroy_window(driver);
        // The form is released before the display it was opened on is closed.
        f.reset();
        host::close_display();
    }
    PopupChoice show(std::vector<std::string> script) {
        // The message is posted before the menu opens and is handled by the menu's own loop;
        // script stays alive until show_popup_menu returns.
        g_script = &script;
        host::post_message(driver, host::WM_USER + 1, 0, 0);
        return show_popup_menu(*f, clipboard_menu(&target), {10, 10}, 0, 0);
    }
    Target target;
    std::unique_ptr<Form> f;
    host::Hwnd driver = host::kNoWindow;
};

TEST_F(ShowPopupMenuTest, TheChosenIdAndTargetOrNothing) {
    const PopupChoice cut = show({"key Down", "key Enter"});
    EXPECT_EQ(cut.id, u"Cut");
    EXPECT_EQ(cut.target, &target);
    run_popup_choice(cut);
    EXPECT_EQ(target.commands, std::vector<std::u16string>{u"Cut"});

    // Up from the start lands on More, the last entry; Right opens its sub-menu and Enter picks
    // Paste.
    const PopupChoice paste = show({"key Up", "key Right", "key Enter"});
    EXPECT_EQ(paste.id, u"Paste");

    const PopupChoice none = show({"key Esc"});
    EXPECT_TRUE(none.id.empty());
    EXPECT_EQ(none.target, nullptr);
    // An empty choice runs nothing, so the target still holds only Cut.
    run_popup_choice(none);
    EXPECT_EQ(target.commands.size(), 1u);
}

}  // namespace
}  // namespace skinner
