/*
 * Drives MenuTracker directly, with no windows, over a fixed five-row menu that holds a greyed
 * entry, a separator and a two-entry sub-menu. Each test feeds the tracker keys or pointer events
 * and checks its state and chosen command. place_menu, place_submenu and menu_display_text are
 * checked against worked positions on the same 480x640 screen.
 */
#include "host/popup/menu_tracker.h"

#include <gtest/gtest.h>

#include <memory>

namespace host {
namespace {

constexpr int kEnter = 0x0D, kEsc = 0x1B, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
const Size kScreen{480, 640};

// Open (1), a greyed Save (2), a separator, Recent > {One (10), Two (11)}, Exit (3).
std::unique_ptr<PopupMenu> sample_menu() {
    auto recent = std::make_unique<PopupMenu>();
    recent->append_command(10, u"One");
    recent->append_command(11, u"Two\tCtrl+2", menu_checked);
    auto menu = std::make_unique<PopupMenu>();
    menu->append_command(1, u"&Open\tCtrl+O");
    menu->append_command(2, u"Save", menu_grayed);
    menu->append_separator();
    menu->append_submenu(std::move(recent), u"Recent");
    menu->append_command(3, u"Exit");
    return menu;
}

// Members are built in declaration order, so menu and font exist before tracker takes a reference
// to the menu and the font pointer; moving tracker above them would hand it objects not yet built.
struct Fixture {
    std::unique_ptr<PopupMenu> menu = sample_menu();
    std::unique_ptr<DeviceFont> font = DeviceFont::create({});
    MenuTracker tracker{*menu, font.get(), {100, 100}, MenuHAlign::left, MenuVAlign::top, kScreen};

    uint32_t keys(std::initializer_list<int> vks) {
        for (int vk : vks) tracker.key_down(vk);
        return tracker.result();
    }
    // The centre of an entry of an open level, on the screen.
    Point centre(std::size_t level, int entry) const {
        const auto& l = tracker.levels()[level];
        // Rows are indexed by entry, with the separator counted, so Recent is row 3 and Exit is
        // row 4.
        const Rect r = l.layout.rows[static_cast<std::size_t>(entry)];
        // Row rectangles are relative to their level's rectangle, so the level's origin is added
        // to get screen coordinates.
        return {l.layout.rect.x + r.x + r.width / 2, l.layout.rect.y + r.y + r.height / 2};
    }
};

TEST(MenuTracker, KeysChooseCommands) {
    struct Case {
        std::initializer_list<int> keys;
        MenuTracker::State state;
        uint32_t result;
    };
    // Down stops on the greyed Save but steps over the separator, so three Downs reach Recent.
    // Right or Enter there opens the sub-menu with One highlighted, and Esc closes only the
    // sub-menu. Five Downs go Open, Save, Recent, Exit and back to Open.
    const Case cases[] = {
        {{kDown, kEnter}, MenuTracker::State::chosen, 1},
        {{kUp, kEnter}, MenuTracker::State::chosen, 3},  // from nothing, Up takes the last
        // Down over the greyed entry and the separator into the sub-menu and back.
        {{kDown, kDown, kDown, kRight, kDown, kEnter}, MenuTracker::State::chosen, 11},
        {{kDown, kDown, kDown, kEnter, kEnter}, MenuTracker::State::chosen, 10},
        {{kDown, kDown, kDown, kRight, kLeft, kDown, kEnter}, MenuTracker::State::chosen, 3},
        {{kDown, kDown, kEnter}, MenuTracker::State::tracking, 0},  // greyed: nothing
        {{kDown, kDown, kDown, kDown, kDown, kEnter}, MenuTracker::State::chosen, 1},  // wraps
        {{kEsc}, MenuTracker::State::dismissed, 0},
        {{kDown, kDown, kDown, kRight, kEsc}, MenuTracker::State::tracking, 0},
        {{kDown, kDown, kDown, kRight, kEsc, kEsc}, MenuTracker::State::dismissed, 0},
        {{kEnter}, MenuTracker::State::tracking, 0},  // nothing highlighted yet
    };
    for (const Case& c : cases) {
        // A fresh Fixture is used for each case, because the tracker keeps its highlight and state
        // from one key to the next.
        Fixture f;
        EXPECT_EQ(f.keys(c.keys), c.result);
        EXPECT_EQ(f.tracker.state(), c.state);
    }
}

TEST(MenuTracker, StylusChoosesAndATapOutsideDismisses) {
    Fixture f;
    const Point exit = f.centre(0, 4);
    f.tracker.pointer_down(exit);
    f.tracker.pointer_up(exit);
    EXPECT_EQ(f.tracker.state(), MenuTracker::State::chosen);
    EXPECT_EQ(f.tracker.result(), 3u);

    Fixture sub;
    // Hovering over Recent opens a second level, whose row 1 is Two.
    sub.tracker.pointer_move(sub.centre(0, 3));  // over "Recent": its menu opens
    ASSERT_EQ(sub.tracker.levels().size(), 2u);
    const Point two = sub.centre(1, 1);
    sub.tracker.pointer_move(two);
    sub.tracker.pointer_up(two);
    EXPECT_EQ(sub.tracker.result(), 11u);

    Fixture outside;
    // The point (5, 600) lies outside the menu placed at (100, 100), so pressing there dismisses
    // it with result 0.
    outside.tracker.pointer_down({5, 600});
    EXPECT_EQ(outside.tracker.state(), MenuTracker::State::dismissed);
    EXPECT_EQ(outside.tracker.result(), 0u);
}

TEST(MenuTracker, TheReleaseOfTheOpeningHoldChoosesNothing) {
    Fixture f;
    // A release with no press before it, like the end of the hold that opened the menu, leaves the
    // tracker tracking; a full tap on the greyed Save does the same.
    f.tracker.pointer_up(f.centre(0, 0));
    EXPECT_EQ(f.tracker.state(), MenuTracker::State::tracking);
    f.tracker.pointer_down(f.centre(0, 1));  // greyed
    f.tracker.pointer_up(f.centre(0, 1));
    EXPECT_EQ(f.tracker.state(), MenuTracker::State::tracking);
}

TEST(MenuLayout, AlignmentsAndTheScreenEdge) {
    const Size menu{100, 50};
    struct Case {
        Point point;
        MenuHAlign h;
        MenuVAlign v;
        Point at;
    };
    // For a 100x50 menu, centring subtracts half the size (200 - 50, 300 - 25), while right and
    // bottom subtract the whole size. At (450, 620) the menu would pass 480 and 640, so it moves
    // back to (380, 590). At (10, 10), right and bottom give (-90, -40), which is clamped to (0,
    // 0).
    const Case cases[] = {
        {{200, 300}, MenuHAlign::left, MenuVAlign::top, {200, 300}},
        {{200, 300}, MenuHAlign::center, MenuVAlign::center, {150, 275}},
        {{200, 300}, MenuHAlign::right, MenuVAlign::bottom, {100, 250}},
        {{450, 620}, MenuHAlign::left, MenuVAlign::top, {380, 590}},
        {{10, 10}, MenuHAlign::right, MenuVAlign::bottom, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(place_menu(menu, c.point, c.h, c.v, kScreen).position(), c.at);
    // A sub-menu that does not fit on the right opens on the left of its parent.
    const Rect parent(400, 100, 70, 200);
    // The parent's right edge is at 470, and 470 + 100 exceeds 480, so the sub-menu opens at 400 -
    // 100 = 300, level with the item's top at 120.
    EXPECT_EQ(place_submenu(menu, parent, Rect(400, 120, 70, 20), kScreen).position(),
              Point(300, 120));
    // Single & marks are dropped, including a trailing one, and && becomes one literal &.
    EXPECT_EQ(menu_display_text(u"&Open && close&"), u"Open & close");
}

}  // namespace
}  // namespace host
