#include <gtest/gtest.h>

#include "host/display/keyboard.h"
#include "host/display/screen_layer.h"
#include "host/display/virtual_keys.h"
#include "host/shell/chrome.h"
#include "probe_windows.h"

using namespace host;

namespace {

constexpr Pixel kRed = rgb(0xFF, 0, 0), kBlue = rgb(0, 0, 0xFF), kGreen = rgb(0, 0xC0, 0);

class Display : public ProbeWindows {};

}  // namespace

TEST_F(Display, ComposesWindowsInZOrderUnderTheTopBar) {
    const Hwnd back = make(Rect(0, 0, 300, 400), kRed);
    const Hwnd front = make(Rect(100, 100, 300, 400), kBlue);
    const Hwnd child = make(Rect(10, 10, 50, 50), kGreen, front);
    pump_until_idle();
    EXPECT_EQ(pixel(50, 150), kRed);
    EXPECT_EQ(pixel(250, 300), kBlue);                     // the later window lies on top
    EXPECT_EQ(pixel(100 + 10 + 5, 100 + 10 + 5), kGreen);  // the child in its parent's store
    EXPECT_NE(pixel(10, 10), kRed);                        // the top bar covers the forms
    EXPECT_EQ(top_bar_rect().height, 52);

    bring_window_to_top(back);
    pump_until_idle();
    EXPECT_EQ(pixel(250, 300), kRed);
    show_window(back, false);
    pump_until_idle();
    EXPECT_EQ(pixel(250, 300), kBlue);
    EXPECT_EQ(pixel(50, 150), compose_screen().at(470, 300));  // the desktop where nothing is
    (void)child;
}

// A window that keeps a whole copy of its own lends it as its store: the
// screen shows that copy and a child paints into it; a child window or
// another size is refused, and ending the loan gives the window a store of
// its own again, painted afresh.
TEST_F(Display, AWindowsOwnCopyServesAsItsStore) {
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    const Hwnd child = make(Rect(10, 10, 20, 20), kGreen, w);
    pump_until_idle();
    Surface copy(200, 200, kBlue);
    Surface small(100, 100, kBlue);
    EXPECT_FALSE(lend_window_store(child, &copy));
    EXPECT_FALSE(lend_window_store(w, &small));
    ASSERT_TRUE(lend_window_store(w, &copy));
    invalidate_rect(child, nullptr);
    pump_until_idle();
    EXPECT_EQ(pixel(100, 160), kBlue);  // the copy, not a paint of the window's own
    EXPECT_EQ(copy.at(15, 15), kGreen);
    EXPECT_EQ(pixel(15, 75), kGreen);

    EXPECT_TRUE(lend_window_store(w, nullptr));
    invalidate_rect(w, nullptr);
    pump_until_idle();
    EXPECT_EQ(pixel(100, 160), kRed);
    EXPECT_EQ(copy.at(100, 100), kBlue);  // no longer painted into
}

TEST_F(Display, RepaintsOnlyTheInvalidArea) {
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    pump_until_idle();
    colours[w] = kBlue;
    const Rect part(10, 10, 20, 20);
    invalidate_rect(w, &part);
    pump_until_idle();
    EXPECT_EQ(pixel(15, 75), kBlue);
    EXPECT_EQ(pixel(50, 120), kRed);  // outside the invalid area: painting was clipped
}

TEST_F(Display, ClickActivatesAndReachesTheDeepestChildInClientCoordinates) {
    const Hwnd a = make(Rect(0, 60, 200, 200), kRed);
    const Hwnd b = make(Rect(240, 60, 200, 200), kBlue);
    const Hwnd child = make(Rect(20, 30, 100, 100), kGreen, b);
    set_foreground_window(a);
    pump_until_idle();
    seen.clear();
    run("tap 270 100");
    EXPECT_EQ(get_foreground_window(), b);
    ASSERT_EQ(of(a, {WM_ACTIVATE}).size(), 1u);
    EXPECT_EQ(of(a, {WM_ACTIVATE})[0].wparam, 0u);
    ASSERT_EQ(of(b, {WM_ACTIVATE}).size(), 1u);
    EXPECT_EQ(of(b, {WM_ACTIVATE})[0].wparam, 1u);
    const auto down = of(child, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(low_word(down[0].lparam), 270 - 240 - 20);
    EXPECT_EQ(high_word(down[0].lparam), 100 - 60 - 30);
    EXPECT_TRUE(of(b, {WM_LBUTTONDOWN}).empty());
}

TEST_F(Display, DisabledFormTakesNoClickAndCaptureTakesEverything) {
    const Hwnd a = make(Rect(0, 60, 200, 200), kRed);
    const Hwnd b = make(Rect(240, 60, 200, 200), kBlue);
    enable_window(a, false);
    set_foreground_window(b);
    pump_until_idle();
    seen.clear();
    run("tap 50 100");
    EXPECT_TRUE(of(a, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_ACTIVATE}).empty());
    EXPECT_EQ(get_foreground_window(), b);

    set_capture(b);
    run("press 300 100");
    run("move 10 10");
    run("release 10 10");
    const auto moves = of(b, {WM_MOUSEMOVE});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(low_word(moves.back().lparam), 10 - 240);  // outside: still to the capture
    EXPECT_EQ(of(b, {WM_LBUTTONUP}).size(), 1u);
}

TEST_F(Display, DoubleClickForClassesThatAskForIt) {
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    pump_until_idle();
    seen.clear();
    run("tap 50 100");
    run("tap 51 101");
    run("tap 52 100");
    std::vector<uint32_t> downs;
    for (const Seen& s : of(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})) downs.push_back(s.message);
    EXPECT_EQ(downs, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(Display, KeysReachTheFocusWithCharactersAndTheStateAtEachMessage) {
    const Hwnd form = make(Rect(0, 60, 200, 200), kRed);
    const Hwnd field = make(Rect(0, 0, 100, 20), kBlue, form);
    set_foreground_window(form);
    set_focus(field);
    pump_until_idle();
    seen.clear();
    bool shift_at_tab = false;
    hook = [&](Hwnd, uint32_t m, WParam w, LParam) {
        if (m == WM_KEYDOWN && w == VK_TAB) shift_at_tab = key_down(VK_SHIFT);
        return false;
    };
    run("keydown shift");
    run("key Tab");
    run("keyup shift");
    run("key shift+a");
    run("key Enter");
    run("key ctrl+c");
    run("type hé!");
    EXPECT_TRUE(shift_at_tab);
    EXPECT_FALSE(key_down(VK_SHIFT));
    std::u16string chars;
    for (const Seen& s : of(field, {WM_CHAR})) chars.push_back(static_cast<char16_t>(s.wparam));
    EXPECT_EQ(chars, u"\tA\r\x03hé!");
    const auto keys = of(field, {WM_KEYDOWN, WM_KEYUP});
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[0].wparam, static_cast<WParam>(VK_SHIFT));
    EXPECT_EQ(keys[1].wparam, static_cast<WParam>(VK_TAB));
    EXPECT_TRUE(of(form, {WM_KEYDOWN, WM_CHAR}).empty());

    set_focus(kNoWindow);  // no focus: the active form gets them
    seen.clear();
    run("key alt+F1");
    EXPECT_EQ(of(form, {WM_SYSKEYDOWN}).size(), 2u);  // Alt, then F1 while Alt is held
    EXPECT_EQ(of(form, {WM_SYSKEYDOWN})[1].wparam, static_cast<WParam>(VK_F1));
}

TEST_F(Display, TranslateMessageOfAPostedKeyPutsTheCharacterNext) {
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    pump_until_idle();
    post_message(w, WM_USER, 0, 0);
    Message key{w, WM_KEYDOWN, 'Q', 1, 0};
    EXPECT_TRUE(translate_message(key));
    Message next;
    ASSERT_TRUE(peek_message(next, kNoWindow, 0, 0, PM_REMOVE));
    EXPECT_EQ(next.message, WM_CHAR);
    EXPECT_EQ(next.wparam, static_cast<WParam>(u'q'));
    EXPECT_FALSE(translate_message(Message{w, WM_KEYDOWN, VK_LEFT, 1, 0}));
    EXPECT_FALSE(translate_message(Message{w, WM_KEYUP, 'Q', 1, 0}));
    // A desktop key whose character comes as typed text gives none of its own.
    EXPECT_FALSE(translate_message(Message{w, WM_KEYDOWN, 'Q', 1 | kKeyTextFollows, 0}));
    pump_until_idle();
}

TEST_F(Display, ResizeIsAChangeOfScreenResolution) {
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    const Hwnd filling = make(work_area_rect(), kBlue);
    pump_until_idle();
    seen.clear();
    run("resize 640 480");
    EXPECT_EQ(screen_size(), (Size{640, 480}));
    EXPECT_EQ(compose_screen().size(), (Size{640, 480}));
    std::vector<WParam> settings;
    for (const Seen& s : of(w, {WM_SETTINGCHANGE})) settings.push_back(s.wparam);
    EXPECT_EQ(settings, (std::vector<WParam>{0x3002, 0x2F}));
    EXPECT_EQ(work_area_rect(), Rect(0, 52, 640, 480 - 104));
    // A window that filled the work area fills the new one; the other stays.
    EXPECT_EQ(get_window_rect(filling), work_area_rect());
    EXPECT_EQ(of(filling, {WM_SIZE}).size(), 1u);
    EXPECT_EQ(get_window_rect(w), Rect(0, 60, 200, 200));
    EXPECT_EQ(pixel(600, 400), kBlue);
}

TEST_F(Display, CloseButtonClosesTheActiveFormThenEndsTheProgram) {
    const Hwnd a = make(Rect(0, 60, 200, 200), kRed);
    const Hwnd b = make(Rect(0, 60, 200, 200), kBlue);
    set_foreground_window(a);
    pump_until_idle();
    run("close");
    EXPECT_FALSE(is_window(a));
    EXPECT_EQ(get_foreground_window(), b);  // activation passed on
    run("close");
    EXPECT_FALSE(is_window(b));
    run("close");
    Message m;
    EXPECT_TRUE(peek_message(m, kNoWindow, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
}

TEST_F(Display, WindowDCPaintsOutsideWmPaint) {
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    pump_until_idle();
    {
        WindowDc dc(w);
        dc.dc().fill_rect(Rect(0, 0, 10, 10), kGreen);
    }
    EXPECT_EQ(pixel(5, 65), kGreen);
    EXPECT_EQ(pixel(50, 120), kRed);
}

TEST(DisplayOpen, RefusesBadSettings) {
    std::string reason;
    setenv("TUNELATHE_DISPLAY", "headless", 1);
    setenv("TUNELATHE_SCREEN", "480by640", 1);
    EXPECT_FALSE(open_display(&reason));
    EXPECT_NE(reason.find("TUNELATHE_SCREEN"), std::string::npos);
    // Below the smallest layout in either direction: no form of the skins fits.
    for (const char* small : {"800x176", "175x600"}) {
        setenv("TUNELATHE_SCREEN", small, 1);
        EXPECT_FALSE(open_display(&reason)) << small;
        EXPECT_NE(
            reason.find(std::string(small) + " is smaller than the smallest layout (176x220)"),
            std::string::npos)
            << reason;
    }
    setenv("TUNELATHE_SCREEN", "176x220", 1);
    ASSERT_TRUE(open_display(&reason)) << reason;
    close_display();
    setenv("TUNELATHE_SCREEN", "240x320", 1);
    ASSERT_TRUE(open_display(&reason)) << reason;
    EXPECT_EQ(display_kind(), DisplayKind::headless);
    EXPECT_EQ(screen_size(), (Size{240, 320}));
    EXPECT_EQ(top_bar_rect().height, 26);
    close_display();
    setenv("TUNELATHE_DISPLAY", "vga", 1);
    EXPECT_FALSE(open_display(&reason));
    unsetenv("TUNELATHE_DISPLAY");
    unsetenv("TUNELATHE_SCREEN");
    EXPECT_FALSE(run_automation_command("tap 1 1", &reason));  // nothing to drive
}

// A layer of the screen over the forms: drawn beneath a window it names and
// over the others, taking the presses on it before any form (the top bar
// stands above it and takes its own first), and told when it leaves in the
// middle of one.
TEST_F(Display, AScreenLayerDrawsAmongTheWindowsAndTakesItsOwnPresses) {
    struct Strip final : detail::ScreenLayer {
        Rect rect{0, 300, 480, 100};
        Hwnd under = kNoWindow;  // the window drawn over the strip
        std::vector<std::string> heard;
        void paint_above(DeviceContext& dc, Size) override { dc.fill_rect(rect, kGreen); }
        bool beneath(Hwnd h) const override { return h == under; }
        bool press(Point p) override {
            heard.push_back("press");
            return rect.contains(p);
        }
        void move(Point) override { heard.push_back("move"); }
        void release(Point) override { heard.push_back("release"); }
        void cancel() override { heard.push_back("cancel"); }
    } strip;
    const Hwnd form = make(Rect(0, 52, 480, 536), kRed);
    strip.under = make(Rect(0, 350, 100, 100), kBlue);
    detail::add_screen_layer(&strip, detail::LayerLevel::panel);
    pump_until_idle();
    EXPECT_EQ(pixel(200, 320), kGreen);  // over the form
    EXPECT_EQ(pixel(50, 360), kBlue);    // beneath the window it names
    EXPECT_EQ(pixel(200, 200), kRed);

    run("tap 10 10");  // the top bar's: the strip is not asked
    run("tap 200 320");
    run("press 200 310");
    run("move 220 330");
    detail::remove_screen_layer(&strip);
    run("release 220 330");  // its press ended with it
    run("tap 200 200");      // the form's
    EXPECT_EQ(strip.heard,
              (std::vector<std::string>{"press", "release", "press", "move", "cancel"}));
    EXPECT_EQ(of(form, {WM_LBUTTONDOWN}).size(), 1u);
    pump_until_idle();
    EXPECT_EQ(pixel(200, 320), kRed);  // gone from the screen
}
