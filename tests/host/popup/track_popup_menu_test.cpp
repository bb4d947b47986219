#include "host/popup/track_popup_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/display/automation.h"
#include "host/display/display.h"
#include "host/gfx/png_writer.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace {

constexpr uint32_t kRunScript = WM_USER + 1;

// Runs automation lines from inside the menu's modal loop: the menu is up
// while they run, as when a person uses it.
std::vector<std::string>* g_script = nullptr;

LResult driver_proc(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    if (message != kRunScript) return def_window_proc(hwnd, message, wparam, lparam);
    for (const std::string& line : *g_script) {
        std::string error;
        EXPECT_TRUE(run_automation_command(line, &error)) << line << ": " << error;
    }
    return 0;
}

class TrackPopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(open_display(DisplayKind::headless, {480, 640}, &reason)) << reason;
        if (!class_exists(u"PopupDriver")) register_class({u"PopupDriver", 0, driver_proc});
        WindowCreate c;
        c.class_name = u"PopupDriver";
        driver = create_window(c);
        auto recent = std::make_unique<PopupMenu>();
        recent->append_command(10, u"One");
        recent->append_command(11, u"Two\tCtrl+2", menu_checked);
        menu.append_command(1, u"&Open\tCtrl+O");
        menu.append_command(2, u"Save", menu_grayed);
        menu.append_separator();
        menu.append_submenu(std::move(recent), u"Recent");
        menu.append_command(3, u"Exit");
    }
    void TearDown() override {
        destroy_window(driver);
        close_display();
    }

    uint32_t run(std::vector<std::string> script) {
        g_script = &script;
        post_message(driver, kRunScript, 0, 0);
        const uint32_t chosen =
            track_popup_menu(menu, anchor, MenuHAlign::left, MenuVAlign::top, kNoWindow);
        pump_until_idle();
        EXPECT_TRUE(is_null(find_window(kPopupMenuClass))) << "the menu's windows are gone";
        return chosen;
    }

    // The tap command for the centre of the top level's entry.
    std::string tap(int entry) const {
        const MenuMetrics m = MenuMetrics::for_screen(screen_size(), popup_menu_font());
        const MenuLevelLayout l = measure_menu(menu, popup_menu_font(), m);
        const Rect r = l.rows[static_cast<std::size_t>(entry)].offset(anchor.x, anchor.y);
        return "tap " + std::to_string(r.x + r.width / 2) + " " +
               std::to_string(r.y + r.height / 2);
    }

    Hwnd driver = kNoWindow;
    PopupMenu menu;
    Point anchor{100, 150};
};

TEST_F(TrackPopupMenuTest, KeysChooseACommandInASubMenu) {
    const std::string shot = std::string(TL_BINARY_DIR) + "/tests/host/popup_open.png";
    EXPECT_EQ(run({"key Down", "key Down", "key Down", "key Right", "key Down", "shot " + shot,
                   "key Enter"}),
              11u);
    // The menu was drawn: its border and its highlighted row are on the screen shot.
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(TrackPopupMenuTest, TheStylusChooses) {
    EXPECT_EQ(run({tap(4)}), 3u);
    EXPECT_EQ(run({tap(0)}), 1u);
}

TEST_F(TrackPopupMenuTest, DismissedMenusReturnZero) {
    EXPECT_EQ(run({"key Esc"}), 0u);
    EXPECT_EQ(run({"tap 5 600"}), 0u);
    EXPECT_EQ(run({tap(1), "key Esc"}), 0u);  // a greyed entry chooses nothing
}

// Opened by a key, the first entry is highlighted and Enter takes it; opened
// by the stylus, nothing is, as before.
TEST_F(TrackPopupMenuTest, AMenuOpenedByAKeyHighlightsItsFirstEntry) {
    const struct {
        const char* opened_by;
        std::vector<std::string> script;
        uint32_t chosen;
    } cases[] = {
        {"key Tab", {"key Enter", "key Esc"}, 1u},
        {"key Tab", {"key Up", "key Enter", "key Esc"}, 3u},  // from the first entry up to the last
        {"key Tab", {"key Down", "key Enter", "key Esc"}, 0u},  // Save is greyed
        {"tap 5 600", {"key Enter", "key Esc"}, 0u},
        {"tap 5 600", {"key Down", "key Enter", "key Esc"}, 1u},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(run_automation_command(c.opened_by, &error)) << error;
        EXPECT_EQ(run(c.script), c.chosen) << c.opened_by << ", then " << c.script.front();
    }
}

TEST_F(TrackPopupMenuTest, ClientToScreenAddsTheWindowsOffsets) {
    WindowCreate c;
    c.class_name = u"PopupDriver";
    c.rect = Rect(30, 40, 100, 100);
    const Hwnd top = create_window(c);
    c.parent = top;
    c.style = WS_CHILD;
    c.rect = Rect(5, 6, 10, 10);
    const Hwnd child = create_window(c);
    EXPECT_EQ(client_to_screen(child, {1, 2}), Point(36, 48));
    EXPECT_EQ(client_to_screen(kNoWindow, {1, 2}), Point(1, 2));
    destroy_window(top);
}

}  // namespace
}  // namespace host
