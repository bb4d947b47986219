/*
 * Drives a ControlEdit on the EditFixture form with automation lines ("type", "key", "press",
 * "move", "release", "hold") and reads back the text, the anchor and the caret. The anchor is the
 * fixed end of the selection and the caret is the moving end, so an anchor greater than the caret
 * selects leftwards. Clipboard tests go through the host clipboard, and a ClipboardHold makes it
 * unavailable. The hold test blocks inside the popup menu's loop, so a MenuDriver window answers
 * the menu from a timer while that loop runs. Some tests save screenshots into the binary
 * directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "host/clipboard/clipboard.h"
#include "host/popup/track_popup_menu.h"
#include "platform/services/shell_services.h"

using edit_tests::EditFixture;

namespace {

// One editing-key case: the starting text and selection, the key, and the expected text and
// selection afterwards.
struct KeyCase {
    const char16_t* text;
    int anchor, caret;
    const char* key;
    const char16_t* after;
    int anchor_after, caret_after;
};

// Runs automation lines from inside the clipboard menu's own loop, once the
// menu is up, as a person answers it.
class MenuDriver {
public:
    explicit MenuDriver(std::vector<std::string> lines) : lines_(std::move(lines)) {
        // The window class is registered only once per process, because a new driver is built for
        // each case of the hold test.
        if (!host::class_exists(u"EditMenuDriver"))
            host::register_class({u"EditMenuDriver", 0, &MenuDriver::proc});
        host::WindowCreate c;
        c.class_name = u"EditMenuDriver";
        hwnd_ = host::create_window(c);
        // The driver stores itself as window data so the static proc can find it; a message that
        // arrives before this finds null and goes to def_window_proc.
        host::set_window_data(hwnd_, this);
        // A 20 ms timer polls for the popup, because the hold does not return until the menu
        // closes.
        host::set_timer(hwnd_, 1, 20);
    }
    ~MenuDriver() { host::destroy_window(hwnd_); }
    bool ran = false;

private:
    static host::LResult proc(host::Hwnd h, std::uint32_t m, host::WParam w, host::LParam l) {
        auto* self = static_cast<MenuDriver*>(host::get_window_data(h));
        if (m != host::WM_TIMER || !self) return host::def_window_proc(h, m, w, l);
        // Until a popup-menu window exists, each tick returns and leaves the timer running.
        if (host::is_null(host::find_window(host::kPopupMenuClass))) return 0;
        // The timer is killed before the lines run, so a tick that arrives while they run cannot
        // play the answer twice.
        host::kill_timer(h, 1);
        self->ran = true;
        for (const std::string& line : self->lines_) {
            std::string error;
            // A failure is reported through EXPECT, since the window procedure has no way to hand
            // a result back to the test body.
            EXPECT_TRUE(host::run_automation_command(line, &error)) << line << ": " << error;
        }
        return 0;
    }
    std::vector<std::string> lines_;
    host::Hwnd hwnd_;
};

}  // namespace

TEST_F(EditFixture, TypingReplacesTheSelection) {
    automate("type My tone");
    EXPECT_EQ(edit->text(), u"My tone");
    EXPECT_EQ(edit->caret(), 7);
    set(u"abcd", 1, 3);
    // "bc" at [1,3) is selected, so typing "x" replaces it, giving "axd", and both ends collapse
    // to 2, just after the x.
    automate("type x");
    EXPECT_EQ(edit->text(), u"axd");
    EXPECT_EQ(edit->anchor(), 2);
    EXPECT_EQ(edit->caret(), 2);
    // An empty text input changes nothing.
    EXPECT_TRUE(edit->on_char(u""));
    EXPECT_EQ(edit->text(), u"axd");
}

TEST_F(EditFixture, EditingKeys) {
    // Traces: Right with [1,3) selected moves the caret from 3 to 4 and collapses the selection;
    // ctrl+Left from 5 in "ab cd" stops at 3, the start of "cd"; Delete at the end and Backspace
    // at 0 change nothing.
    const KeyCase cases[] = {
        {u"abcd", 1, 3, "shift+Left", u"abcd", 1, 2},
        {u"abcd", 0, 0, "shift+Left", u"abcd", 0, 0},
        {u"abcd", 1, 3, "Right", u"abcd", 4, 4},
        {u"abcd", 2, 2, "Home", u"abcd", 0, 0},
        {u"abcd", 1, 1, "shift+End", u"abcd", 1, 4},
        {u"abcd", 4, 4, "shift+Home", u"abcd", 4, 0},
        {u"ab cd", 5, 5, "ctrl+Left", u"ab cd", 3, 3},
        {u"ab cd", 0, 0, "ctrl+Right", u"ab cd", 3, 3},
        // A selection goes alone, whichever end the caret is at.
        {u"abcd", 3, 1, "Backspace", u"ad", 1, 1},
        {u"abcd", 1, 3, "Backspace", u"ad", 1, 1},
        {u"abcd", 2, 2, "Backspace", u"acd", 1, 1},
        {u"abcd", 0, 0, "Backspace", u"abcd", 0, 0},
        {u"abcd", 1, 1, "Delete", u"acd", 1, 1},
        {u"abcd", 4, 4, "Delete", u"abcd", 4, 4},
        {u"abcd", 0, 2, "Delete", u"cd", 0, 0},
    };
    for (const KeyCase& c : cases) {
        set(c.text, c.anchor, c.caret);
        automate(std::string("key ") + c.key);
        EXPECT_EQ(edit->text(), c.after) << c.key;
        EXPECT_EQ(edit->anchor(), c.anchor_after) << c.key;
        EXPECT_EQ(edit->caret(), c.caret_after) << c.key;
    }
}

TEST_F(EditFixture, ClipboardKeys) {
    set(u"hello world", 0, 5);
    automate("key ctrl+C");
    std::u16string clip;
    ASSERT_TRUE(host::clipboard_get_text(clip));
    EXPECT_EQ(clip, u"hello");
    automate("key End");
    // End collapses the selection to 11, so the paste appends "hello" at the end.
    automate("key ctrl+V");
    EXPECT_EQ(edit->text(), u"hello worldhello");
    set(u"hello world", 0, 6);
    // [0,6) is "hello " with its space, which is why "world" remains.
    automate("key ctrl+X");
    EXPECT_EQ(edit->text(), u"world");
    ASSERT_TRUE(host::clipboard_get_text(clip));
    EXPECT_EQ(clip, u"hello ");

    // Line breaks and other control characters are dropped on paste.
    ASSERT_TRUE(host::clipboard_set_text(u"a\r\nb\tc"));
    set(u"", 0, 0);
    // Shift+Insert pastes as ctrl+V does; "a\r\nb\tc" loses CR, LF and tab and becomes "abc".
    automate("key shift+Insert");
    EXPECT_EQ(edit->text(), u"abc");
}

TEST_F(EditFixture, CutKeepsTheTextWhenTheClipboardCannotBeOpened) {
    set(u"keep me", 0, 4);
    {
        // While this object lives, the clipboard cannot be opened, so neither cut key (ctrl+X or
        // shift+Delete) may remove the text.
        host::ClipboardHold other_program;
        automate("key ctrl+X");
        automate("key shift+Delete");
    }
    EXPECT_EQ(edit->text(), u"keep me");
}

TEST_F(EditFixture, APasswordBoxNeitherCopiesNorLogsItsText) {
    ASSERT_TRUE(host::clipboard_set_text(u"before"));
    // After a password character is set, copy and cut leave both the clipboard ("before") and the
    // text as they were.
    edit->set_password_char(u'*');
    automate("type secret");
    EXPECT_EQ(edit->text(), u"secret");
    edit->select_all();
    automate("key ctrl+C");
    automate("key ctrl+X");
    std::u16string clip;
    ASSERT_TRUE(host::clipboard_get_text(clip));
    EXPECT_EQ(clip, u"before");
    EXPECT_EQ(edit->text(), u"secret");
    EXPECT_EQ(log_text().find("secret"), std::string::npos);
    // The log still records that on_text ran, but never the typed value.
    EXPECT_NE(log_text().find("on_text\n"), std::string::npos);
}

TEST_F(EditFixture, ALongNameScrollsToKeepTheCaretInside) {
    edit->set_text(u"A very long ringtone name that does not fit");
    automate("key End");
    // A negative scroll shifts the text left so that the caret at the end stays inside the box;
    // Home brings it back to 0.
    EXPECT_LT(edit->scroll(), 0);
    automate("key Home");
    EXPECT_EQ(edit->scroll(), 0);
    automate("key End");
    ASSERT_TRUE(host::save_screen_png(TL_BINARY_DIR "/tests/skin/edit/edit_scrolled.png"));
}

TEST_F(EditFixture, TheStylusSelectsByDragging) {
    edit->set_text(u"tone");
    // The box spans x 20..220 on the form; its text starts at 24.
    const host::Point start = screen_of({22, 55}), end = screen_of({210, 55});
    automate("press " + std::to_string(start.x) + " " + std::to_string(start.y));
    automate("move " + std::to_string(end.x) + " " + std::to_string(end.y));
    automate("release " + std::to_string(end.x) + " " + std::to_string(end.y));
    EXPECT_EQ(edit->anchor(), 0);
    EXPECT_EQ(edit->caret(), 4);
    ASSERT_TRUE(host::save_screen_png(TL_BINARY_DIR "/tests/skin/edit/edit_selected.png"));
}

// The focused edit box raises the input panel, which takes the bottom of the
// work area; losing the focus lowers it again.
TEST_F(EditFixture, TheFocusRaisesTheInputPanelAndShrinksTheVisibleDesktop) {
    platform::SipInfo up;
    // SetUp focused the box, so the panel should already be up here.
    ASSERT_TRUE(platform::shell_sip_info(up));
    EXPECT_TRUE(up.up);
    // Read-only is set before deactivating, so that the later reactivation tests a read-only box.
    edit->set_read_only(true);
    form->activate(false);
    host::pump_until_idle();
    platform::SipInfo down;
    ASSERT_TRUE(platform::shell_sip_info(down));
    EXPECT_FALSE(down.up);
    // While the panel is up, the visible desktop is shorter than it is with the panel down.
    EXPECT_LT(up.visible_desktop.height, down.visible_desktop.height);
    // A read-only box does not raise it.
    form->activate(true);
    host::pump_until_idle();
    ASSERT_TRUE(platform::shell_sip_info(down));
    EXPECT_FALSE(down.up);
}

// A hold on the box opens the clipboard menu; the choice runs on the
// selection (Cut, Copy, Paste, Delete, a separator, Select All).
TEST_F(EditFixture, TheClipboardMenuOpensOnAHoldAndRunsTheChoice) {
    edit->set_gestures(true);  // as a form asks for tap-and-hold on its box
    const host::Point box = screen_of({60, 55});
    // The trailing number is the hold length passed to the automation command.
    const std::string hold = "hold " + std::to_string(box.x) + " " + std::to_string(box.y) + " 900";
    struct Case {
        int anchor, caret;
        std::vector<std::string> answer;
        const char16_t* text;
        int anchor_after, caret_after;
    };
    ASSERT_TRUE(host::clipboard_set_text(u"tune"));
    // The answer counts Downs from the top: one Down is Cut, two are Copy, three are Paste, and Up
    // reaches Select All. The Copy case puts "hello" on the clipboard, so the Paste case puts
    // "hello" over "world".
    const Case cases[] = {
        {0, 5, {"key Down", "key Down", "key Enter"}, u"hello world", 0, 5},  // Copy
        {6, 11, {"key Down", "key Down", "key Down", "key Enter"}, u"hello hello", 11, 11},
        {0, 6, {"key Down", "key Enter"}, u"hello", 0, 0},  // Cut
        {0, 0, {"key Up", "key Enter"}, u"hello", 0, 5},    // Select All
        {2, 2, {"key Esc"}, u"hello", 2, 2},                // dismissed
    };
    // The text is set only once, so each case starts from the text the previous case left.
    edit->set_text(u"hello world");
    for (const Case& c : cases) {
        edit->set_selection(c.anchor, c.caret);
        // The driver is created before the hold, so its timer is already running when the hold
        // blocks in the menu loop.
        MenuDriver driver(c.answer);
        automate(hold);
        // ran shows that the menu really opened and was answered, rather than the hold returning
        // without a menu.
        EXPECT_TRUE(driver.ran);
        EXPECT_EQ(edit->text(), c.text) << c.answer.size();
        EXPECT_EQ(edit->anchor(), c.anchor_after);
        EXPECT_EQ(edit->caret(), c.caret_after);
    }
    std::u16string clip;
    ASSERT_TRUE(host::clipboard_get_text(clip));
    // The Cut case ran last among the clipboard choices and took [0,6) of "hello hello", so the
    // clipboard holds "hello ".
    EXPECT_EQ(clip, u"hello ");  // the cut, after the copy of "hello"
}
