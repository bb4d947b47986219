/*
 * Tests the menu bar on a headless 480x640 display, where the bar fills the menu strip. Template
 * ids build its buttons, taps and the F1/F2 keys post commands to the owner, the keys grey out
 * with the form's enabled state, and a drop-down asks its owner to fill it each time it opens. The
 * owner's window procedure records the messages of interest in g_seen. Once a drop-down is filled,
 * it also runs queued automation lines from inside the menu's modal loop. Each test starts from a
 * freshly created foreground owner, with g_seen and the scripts emptied.
 */
#include "host/menubar/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/display/automation.h"
#include "host/display/display.h"
#include "host/display/virtual_keys.h"
#include "host/menubar/shell_back.h"
#include "host/shell/chrome.h"
#include "host/shell/chrome_palette.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace {

// What reached the owner form.
std::vector<Message> g_seen;
// Lines the owner runs once its drop-down is filled: they drive the open menu.
std::vector<std::vector<std::string>> g_menu_scripts;
// The owner posts this to itself so that a script runs only after the drop-down has been filled
// and its loop is pumping messages.
constexpr uint32_t kRunScript = WM_USER + 1;

void run(const std::string& line);

// Records command, hot-key, key-down and activation messages, and passes every message on to the
// default procedure as well.
LResult owner_proc(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_COMMAND || message == WM_HOTKEY || message == WM_KEYDOWN ||
        message == WM_ACTIVATE)
        g_seen.push_back({hwnd, message, wparam, lparam, 0});
    if (message == WM_INITMENUPOPUP) {
        g_seen.push_back({hwnd, message, wparam, lparam, 0});
        // wparam carries the drop-down's PopupMenu, which the owner clears and refills with two
        // new entries.
        auto* menu = reinterpret_cast<PopupMenu*>(wparam);
        *menu = PopupMenu{};  // renumbered each time, as the menu managers do
        // This is a function-local static, so the ids keep rising for the life of the process: the
        // first opening gives 200 and 201 and the second gives 202 and 203, which the drop-down
        // test expects.
        static uint32_t next = 200;
        menu->append_command(next++, u"First");
        menu->append_command(next++, u"Second");
        post_message(hwnd, kRunScript, 0, 0);
    }
    // Each kRunScript takes one script from the front of the queue, so the Nth opening runs the
    // Nth script; with the queue empty, nothing is run.
    if (message == kRunScript && !g_menu_scripts.empty()) {
        const std::vector<std::string> lines = g_menu_scripts.front();
        g_menu_scripts.erase(g_menu_scripts.begin());
        for (const std::string& line : lines) run(line);
    }
    return def_window_proc(hwnd, message, wparam, lparam);
}

void run(const std::string& line) {
    std::string error;
    // ASSERT_TRUE in a void helper returns only from this helper on failure, not from the calling
    // test, but the failure is still recorded.
    ASSERT_TRUE(run_automation_command(line, &error)) << line << ": " << error;
}

std::string tap_at(Rect r) {
    // Taps the centre of the rectangle; for example, Rect{240, 588, 240, 52} becomes "tap 360
    // 614".
    return "tap " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
}

std::vector<Message> seen(uint32_t message) {
    std::vector<Message> out;
    for (const Message& m : g_seen)
        if (m.message == message) out.push_back(m);
    return out;
}

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(open_display(DisplayKind::headless, {480, 640}, &reason)) << reason;
        // SetUp runs for every test, so the class is registered only the first time.
        if (!class_exists(u"BarOwner")) register_class({u"BarOwner", 0, owner_proc});
        WindowCreate c;
        c.class_name = u"BarOwner";
        c.title = u"Owner";
        c.style = WS_VISIBLE;
        c.rect = work_area_rect();
        owner = create_window(c);
        set_foreground_window(owner);
        // Messages from creation and activation are pumped out before g_seen is cleared, so each
        // test sees only the messages it causes.
        pump_until_idle();
        g_seen.clear();
        g_menu_scripts.clear();
    }
    void TearDown() override {
        // Some tests destroy the owner themselves, so it is destroyed here only if it still
        // exists.
        if (is_window(owner)) destroy_window(owner);
        close_display();
    }

    Hwnd owner = kNoWindow;
};

TEST_F(MenuBarTest, TemplatesGiveTheirButtonsAndUnknownIdsNoBar) {
    // An unknown template id gives a null handle and creates no bar.
    EXPECT_TRUE(is_null(create_menu_bar(owner, 4242)));
    const Hwnd bar = create_menu_bar(owner, 1117);
    ASSERT_FALSE(is_null(bar));
    EXPECT_EQ(menu_bar_of(owner), bar);
    EXPECT_EQ(get_window_rect(bar), menu_strip_rect());
    ASSERT_EQ(menu_bar_button_count(bar), 2);
    EXPECT_EQ(menu_bar_button(bar, 0)->command, 40000);
    EXPECT_EQ(menu_bar_button(bar, 1)->command, 40001);
    ASSERT_NE(menu_bar_button_menu(bar, 40001), nullptr);
    EXPECT_EQ(menu_bar_button_menu(bar, 40001)->entries()[0].caption, u"New");
    EXPECT_TRUE(menu_bar_set_text(bar, 40000, u"Left"));
    EXPECT_TRUE(menu_bar_set_state(bar, 40000, TBSTATE_INDETERMINATE));
    EXPECT_EQ(menu_bar_button(bar, 0)->text, u"Left");
    EXPECT_FALSE(menu_bar_set_text(bar, 99, u"x"));
    EXPECT_TRUE(menu_bar_delete_all(bar));
    EXPECT_EQ(menu_bar_button_count(bar), 0);
    // The bar goes with its form.
    destroy_window(owner);
    EXPECT_FALSE(is_window(bar));
}

TEST_F(MenuBarTest, SoftKeysByTapAndByF1F2PostTheirCommands) {
    const Hwnd bar = create_menu_bar(owner, 1118);
    menu_bar_delete_all(bar);
    menu_bar_insert(bar, 0, {I_IMAGENONE, 100, TBSTATE_ENABLED, BTNS_AUTOSIZE, u"Sel&ect"});
    menu_bar_insert(bar, 1, {I_IMAGENONE, 101, TBSTATE_ENABLED, BTNS_AUTOSIZE, u"Cancel"});
    pump_until_idle();
    run("shot " + std::string(::testing::TempDir()) + "menubar_softkeys.png");
    // On the 480-wide screen the two keys split the bar evenly, 240 pixels each.
    const Rect left = menu_bar_button_rect(bar, 0), right = menu_bar_button_rect(bar, 1);
    EXPECT_EQ(left.width, 240);
    EXPECT_EQ(right.x, 240);
    // The tap on the right key posts 101, F1 posts the left key's 100 and F2 posts the right key's
    // 101, giving three commands in that order.
    run(tap_at(right));
    run("key F1");
    run("key F2");
    const auto commands = seen(WM_COMMAND);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].wparam, 101u);
    EXPECT_EQ(commands[1].wparam, 100u);
    EXPECT_EQ(commands[2].wparam, 101u);
    EXPECT_TRUE(seen(WM_KEYDOWN).empty()) << "the soft keys are the bar's";
    // Tapping the bar never took the activation from the form.
    EXPECT_EQ(get_foreground_window(), owner);
    EXPECT_TRUE(seen(WM_ACTIVATE).empty());
    // A disabled form's bar takes nothing.
    enable_window(owner, false);
    run(tap_at(left));
    EXPECT_EQ(seen(WM_COMMAND).size(), 3u);
}

// Pixels of the screen area whose colour passes the test.
template <typename Test>
int pixels_in(const Surface& screen, Rect area, Test test) {
    int n = 0;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x) n += test(screen.at(x, y));
    return n;
}

bool light(Pixel p) {
    // A pixel counts as light when both red and blue are above 0xB0, so the check does not depend
    // on the caption's exact colour.
    return red_of(p) > 0xB0 && blue_of(p) > 0xB0;
}

TEST_F(MenuBarTest, SoftKeysAreDrawnAtTheScreensScale) {
    const Hwnd bar = create_menu_bar(owner, 1117);
    menu_bar_delete_all(bar);
    menu_bar_insert(bar, 0, {I_IMAGENONE, 100, TBSTATE_ENABLED, BTNS_AUTOSIZE, u"Select"});
    pump_until_idle();
    const Surface& screen = compose_screen();
    const Rect r = menu_bar_button_rect(bar, 0);
    // Light caption pixels appear inside the left half and none in the right.
    EXPECT_GT(pixels_in(screen, r, light), 40);
    // The sample starts at x 260, past the 240 midpoint, and skips the key's first 4 rows; with
    // only the left key present, nothing light may appear there.
    EXPECT_EQ(pixels_in(screen, Rect(260, r.y + 4, 200, r.height - 4), light), 0);
    EXPECT_EQ(r.height, 52) << "192 dpi at 480x640";
    // While a message box holds the form (its modal loop disables it) the
    // keys take nothing and show greyed; they light again with the form.
    enable_window(owner, false);
    pump_until_idle();
    EXPECT_EQ(pixels_in(compose_screen(), r, light), 0);
    // A greyed key is still drawn, in chrome::kKeyGreyed, so more than 20 pixels of that colour
    // must show.
    EXPECT_GT(pixels_in(compose_screen(), r, [](Pixel p) { return p == chrome::kKeyGreyed; }), 20);
    enable_window(owner, true);
    pump_until_idle();
    EXPECT_GT(pixels_in(compose_screen(), r, light), 40);
}

TEST_F(MenuBarTest, TheSoftKeyDividerPartsOnlyTwoShownKeys) {
    struct Case {
        std::u16string left, right;
        bool divider;
    };
    // An empty caption counts as a key that is not shown, so the divider appears only when both
    // captions are non-empty.
    const Case cases[] = {
        {u"Menu", u"Save", true},
        {u"", u"Save", false},  // the save panel, the name form, a question
        {u"Menu", u"", false},
        {u"", u"", false},
    };
    for (const Case& c : cases) {
        const Hwnd bar = create_menu_bar(owner, 1117);
        menu_bar_delete_all(bar);
        menu_bar_insert(bar, 0, {I_IMAGENONE, 100, TBSTATE_ENABLED, BTNS_AUTOSIZE, c.left});
        menu_bar_insert(bar, 1, {I_IMAGENONE, 101, TBSTATE_ENABLED, BTNS_AUTOSIZE, c.right});
        pump_until_idle();
        const Rect strip = menu_strip_rect();
        // The divider's column in the middle of the bar, below its top line.
        const Rect middle(strip.width / 2, strip.y + strip.height / 3, 2, strip.height / 3);
        const int divider =
            pixels_in(compose_screen(), middle, [](Pixel p) { return p == chrome::kKeyDivider; });
        EXPECT_EQ(divider > 0, c.divider) << std::string(c.left.begin(), c.left.end()) << "|"
                                          << std::string(c.right.begin(), c.right.end());
        destroy_window(bar);
    }
}

TEST_F(MenuBarTest, ADropDownIsFilledByItsOwnerEachTimeAndPostsTheChoice) {
    const Hwnd bar = create_menu_bar(owner, 117);
    menu_bar_delete_all(bar);
    menu_bar_insert(bar, 0,
                    {I_IMAGENONE, 100, TBSTATE_ENABLED,
                     BTNS_AUTOSIZE | BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN, u"File"});
    pump_until_idle();
    // Opened by a tap, first entry; opened by F1 (which highlights the first
    // entry), second entry: each opening numbers its entries anew.
    g_menu_scripts = {{"key Down", "key Enter"}, {"key Down", "key Enter"}};
    run(tap_at(menu_bar_button_rect(bar, 0)));
    run("key F1");
    const auto inits = seen(WM_INITMENUPOPUP);
    ASSERT_EQ(inits.size(), 2u);
    // The low word of WM_INITMENUPOPUP's lparam carries the command of the button that opened the
    // drop-down.
    EXPECT_EQ(inits[0].lparam & 0xFFFF, 100);
    const auto commands = seen(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wparam, 200u);
    EXPECT_EQ(commands[1].wparam, 203u);
    // Opening and closing the drop-down must leave the owner in the foreground.
    EXPECT_EQ(get_foreground_window(), owner);
}

TEST_F(MenuBarTest, TheBackKeyOverrideTurnsBackspaceIntoHotKeys) {
    const Hwnd bar = create_menu_bar(owner, 18100);
    // The reply 1 shows the override was accepted; the lparam value is passed exactly as given.
    EXPECT_EQ(send_message(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x30003), 1);
    run("key Backspace");
    const auto hot = seen(WM_HOTKEY);
    // One Backspace press gives two hot-key messages: the press without MOD_KEYUP and the release
    // with it, both naming VK_TBACK in the high word.
    ASSERT_EQ(hot.size(), 2u);
    EXPECT_EQ(high_word(hot[0].lparam), VK_TBACK);
    EXPECT_EQ(hot[0].lparam & MOD_KEYUP, 0);
    EXPECT_NE(hot[1].lparam & MOD_KEYUP, 0);
    EXPECT_TRUE(seen(WM_KEYDOWN).empty());
    EXPECT_EQ(shell_go_back_count(), 0) << "no default action was asked for";
    // Without the override, Backspace is an ordinary key.
    destroy_window(bar);
    g_seen.clear();
    run("key Backspace");
    EXPECT_TRUE(seen(WM_HOTKEY).empty());
    EXPECT_EQ(seen(WM_KEYDOWN).size(), 1u);
}

TEST_F(MenuBarTest, BackToTheFocusWindowIsABackspace) {
    set_focus(owner);
    // The key goes in the high word of lparam, as in the hot-key messages above, and VK_TBACK
    // reaches the focused owner as one VK_BACK key-down.
    EXPECT_TRUE(send_back_to_focus_window(WM_HOTKEY, 0, LParam{VK_TBACK} << 16));
    pump_until_idle();
    ASSERT_EQ(seen(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(seen(WM_KEYDOWN)[0].wparam, static_cast<WParam>(VK_BACK));
    // Any other key in the high word is refused and sends nothing.
    EXPECT_FALSE(send_back_to_focus_window(WM_HOTKEY, 0, LParam{0x41} << 16));
}

}  // namespace
}  // namespace host
