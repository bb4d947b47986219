/*
 * Tests the shell layer. The top bar's height and the work area are pure functions of screen size,
 * device kind and full-screen mode, and the device kind and version are read from
 * TUNELATHE_DEVICE. Through the ProbeWindows fixture, the tests also cover the bar drawn over
 * forms, its OK button, the input panel's state, modal message boxes, dimming of disabled owners
 * and cursor shapes. BoxAnswerer answers a box from a second thread, because message_box runs its
 * own loop until answered. Tests that set environment variables unset them at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "../display/probe_windows.h"
#include "host/core/environment.h"
#include "host/display/cursor.h"
#include "host/display/screen.h"
#include "host/display/virtual_keys.h"
#include "host/shell/chrome.h"
#include "host/shell/message_box.h"
#include "platform/services/shell_services.h"

using namespace host;

namespace {

constexpr Pixel kRed = rgb(0xFF, 0, 0);

class Shell : public ProbeWindows {};

// Presses Enter once a message box is up, from another thread as a person
// would; records its title and runs `look` first.
class BoxAnswerer {
public:
    // Polls for a message box every 2 ms, up to 2000 tries; if none appears the thread returns
    // without a title, and title() then gives an empty string.
    explicit BoxAnswerer(std::function<void()> look = {})
        : thread_([this, look] {
              Hwnd box = kNoWindow;
              for (int i = 0; i < 2000 && is_null(box); ++i) {
                  box = find_window(kMessageBoxClass);
                  if (is_null(box)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
              if (is_null(box)) return;
              // The title is read, and look runs, while the box is still up, before Enter is
              // injected.
              title_ = get_window_text(box);
              if (look) look();
              detail::InputEvent e;
              e.kind = detail::InputEvent::Kind::key_down;
              e.vk = VK_RETURN;
              // Enter arrives as a key-down on the current screen's input, the way a person's
              // press would.
              detail::current_screen()->inject(e, 0);
          }) {}
    // Joining here keeps the thread from outliving the title_ it writes; destroying a joinable
    // std::thread would end the program.
    ~BoxAnswerer() {
        if (thread_.joinable()) thread_.join();
    }
    // Joins first so that title_ is read only after the thread has finished writing it.
    std::u16string title() {
        if (thread_.joinable()) thread_.join();
        return title_;
    }

private:
    // title_ is declared before thread_, so it already exists when the thread's lambda starts and
    // may write to it.
    std::u16string title_;
    std::thread thread_;
};

}  // namespace

// Pocket PC bars are 26 below 480 wide and 52 from 480 up. Smartphone bars are 20 at 176, 27 at
// 240, 320 and 400, 40 at 352 and 54 from 480 up, and 0 at 300. Both full-screen cases give 0.
TEST(TopBar, HeightFollowsTheDeviceAndTheScreenWidth) {
    struct Case {
        int width;
        bool smartphone, fullscreen;
        int height;
    } cases[] = {
        {240, false, false, 26}, {479, false, false, 26}, {480, false, false, 52},
        {800, false, false, 52}, {480, false, true, 0},   {176, true, false, 20},
        {240, true, false, 27},  {320, true, false, 27},  {400, true, false, 27},
        {352, true, false, 40},  {480, true, false, 54},  {640, true, false, 54},
        {800, true, false, 54},  {300, true, false, 0},   {240, true, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(top_bar_height({c.width, 320}, c.smartphone, c.fullscreen), c.height)
            << c.width << (c.smartphone ? " smartphone" : " pocket pc");
}

TEST(Device, KindAndSystemVersionFromTheEnvironment) {
    struct Case {
        const char* device;
        bool smartphone;
        int version;
    } cases[] = {{nullptr, false, 5},
                 {"PocketPC", false, 5},
                 {"SmartPhone", true, 5},
                 {"PocketPC2003", false, 4},
                 {"pocketpc2003", false, 4}};
    for (const Case& c : cases) {
        // A null device unsets the variable: that default is a Pocket PC at version 5, and
        // PocketPC2003 in either case gives version 4.
        if (c.device)
            setenv("TUNELATHE_DEVICE", c.device, 1);
        else
            unsetenv("TUNELATHE_DEVICE");
        EXPECT_EQ(platform::shell_is_smartphone(), c.smartphone) << (c.device ? c.device : "unset");
        EXPECT_EQ(platform::shell_system_version(), c.version) << (c.device ? c.device : "unset");
    }
    // Left unset so that later tests see the default device.
    unsetenv("TUNELATHE_DEVICE");
}

// The one rule for the work area, which the skin's layout asks too.
TEST(WorkArea, BarHeightFollowsDeviceAndWidth) {
    // The work area starts under the top bar and stops above a bottom strip of the same height:
    // 320 - 26 - 26 = 268. A zero-height bar gives the whole screen.
    EXPECT_EQ(work_area_of({240, 320}, false, false), Rect(0, 26, 240, 268));
    EXPECT_EQ(work_area_of({480, 640}, false, false), Rect(0, 52, 480, 536));
    EXPECT_EQ(work_area_of({176, 220}, true, false), Rect(0, 20, 176, 180));
    EXPECT_EQ(work_area_of({352, 416}, true, false), Rect(0, 40, 352, 336));
    EXPECT_EQ(work_area_of({300, 400}, true, false), Rect(0, 0, 300, 400));
    EXPECT_EQ(work_area_of({480, 640}, false, true), Rect(0, 0, 480, 640));
}

TEST_F(Shell, TopBarShowsTheActiveTitleAndFullScreenHidesIt) {
    // The red form covers the whole 480x640 screen and is made foreground so the bar shows its
    // title.
    const Hwnd form = make(Rect(0, 0, 480, 640), kRed, kNoWindow, u"Ringtones");
    set_foreground_window(form);
    pump_until_idle();
    // At y 20 the bar is drawn over the form.
    EXPECT_NE(pixel(240, 20), kRed);
    EXPECT_EQ(pixel(240, 620), kRed);  // the menu strip lies under the forms: this one covers it
    EXPECT_EQ(work_area_rect(), Rect(0, 52, 480, 536));
    // Hiding the taskbar in full screen removes the bar: its pixels show the form, its height is 0
    // and the work area is the whole screen.
    ASSERT_TRUE(platform::shell_full_screen(
        form, platform::SHFS_HIDETASKBAR | platform::SHFS_HIDESIPBUTTON));
    EXPECT_EQ(pixel(240, 20), kRed);
    EXPECT_EQ(top_bar_rect().height, 0);
    EXPECT_EQ(work_area_rect(), Rect(0, 0, 480, 640));
    ASSERT_TRUE(platform::shell_full_screen(form, platform::SHFS_SHOWTASKBAR));
    EXPECT_NE(pixel(240, 20), kRed);
    // A null window is refused.
    EXPECT_FALSE(platform::shell_full_screen(kNoWindow, platform::SHFS_HIDETASKBAR));
}

TEST_F(Shell, OkButtonPostsIdokToTheForm) {
    const Hwnd form = make(Rect(0, 52, 480, 536), kRed, kNoWindow, u"Name");
    set_foreground_window(form);
    pump_until_idle();
    // A copy of the composed screen is kept for comparison after the button is shown.
    const Surface before = compose_screen().clone();
    ASSERT_TRUE(platform::shell_done_button(form, platform::SHDB_SHOW));
    bool differs = false;
    // Any change in row 26 between x 400 and 479 counts as the button being drawn.
    for (int x = 400; x < 480; ++x) differs |= compose_screen().at(x, 26) != before.at(x, 26);
    EXPECT_TRUE(differs);  // the button is drawn at the bar's right end
    // The tap at (455,26) lands on the button: the form gets one WM_COMMAND with wparam 1 and no
    // mouse-down.
    run("tap 455 26");
    const auto commands = of(form, {WM_COMMAND});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wparam, 1u);
    EXPECT_TRUE(of(form, {WM_LBUTTONDOWN}).empty());  // the bar took the tap
    ASSERT_TRUE(platform::shell_done_button(form, platform::SHDB_HIDE));
    // Once SHDB_HIDE is applied, the same tap adds no command and the count stays at 1.
    run("tap 455 26");
    EXPECT_EQ(of(form, {WM_COMMAND}).size(), 1u);
}

TEST_F(Shell, InputPanelStateAndPreference) {
    const Hwnd form = make(Rect(0, 52, 480, 536), kRed);
    pump_until_idle();
    platform::SipInfo info;
    ASSERT_TRUE(platform::shell_sip_info(info));
    // While the panel is down, the visible desktop equals the work area; raising it takes 160
    // pixels off the bottom: 536 - 160 = 376.
    EXPECT_FALSE(info.up);
    EXPECT_EQ(info.visible_desktop, work_area_rect());
    ASSERT_TRUE(platform::shell_sip_preference(form, true));
    ASSERT_TRUE(platform::shell_sip_info(info));
    EXPECT_TRUE(info.up);
    EXPECT_EQ(info.visible_desktop, Rect(0, 52, 480, 536 - 160));
    // Raising the panel sends the form exactly one WM_SETTINGCHANGE, with wparam 0xE0.
    ASSERT_EQ(of(form, {WM_SETTINGCHANGE}).size(), 1u);
    EXPECT_EQ(of(form, {WM_SETTINGCHANGE})[0].wparam, 0xE0u);
    platform::shell_sip_preference(form, false);
    EXPECT_FALSE(input_panel_up());
}

TEST_F(Shell, MessageBoxWithoutAnyForm) {
    close_display();  // it opens the display itself
    // message_box opens a display of its own, of the headless kind named here.
    setenv("TUNELATHE_DISPLAY", "headless", 1);
    BoxAnswerer answerer;
    EXPECT_EQ(message_box(kNoWindow, u"Can't make the ringtone: the disk is full.", u"Tunelathe",
                          MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    EXPECT_EQ(answerer.title(), u"Tunelathe");
    // After message_box returns, no box window remains.
    EXPECT_TRUE(is_null(find_window(kMessageBoxClass)));
    unsetenv("TUNELATHE_DISPLAY");
}

TEST_F(Shell, MessageBoxTakesThePressAwayAndDisablesOnlyItsOwner) {
    const Hwnd owner = make(Rect(0, 52, 480, 536), kRed, kNoWindow, u"Owner");
    const Hwnd other = make(Rect(0, 52, 100, 100), kRed, kNoWindow, u"Other");
    set_foreground_window(owner);
    pump_until_idle();
    std::atomic<bool> owner_enabled{true}, other_enabled{false};
    Pixel beside_box = 0;
    const auto png = std::filesystem::path(temp_folder()) / "message_box.png";
    // The owner's mouse-down takes capture, arms timer 7 and opens the box from inside the
    // handler, so the box's loop runs nested within the press.
    hook = [&](Hwnd h, uint32_t m, WParam, LParam) {
        if (h == owner && m == WM_LBUTTONDOWN) {
            set_capture(owner);
            set_timer(owner, 7, 30);  // timers are served while the box is up
            // After the box has been up for 120 ms, the answerer records whether each form is
            // enabled, then presses Enter.
            BoxAnswerer answerer([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                owner_enabled = is_enabled(owner);
                other_enabled = is_enabled(other);
            });
            message_box(owner,
                        u"Pick a file first: nothing is playing yet, so there is nothing "
                        u"to cut.",
                        u"Tunelathe", MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
        // The timer is killed on its first tick, so the screenshot and the sample at (4,60) are
        // taken once, while the box is up.
        if (h == owner && m == WM_TIMER) {
            kill_timer(owner, 7);
            save_screen_png(png.string());
            beside_box = compose_screen().at(4, 60);
        }
        return false;
    };
    run("press 300 300");
    EXPECT_EQ(of(owner, {WM_CAPTURECHANGED}).size(), 1u);  // the press is over without a click
    // While the box was up, the owner was disabled and the other form was not; afterwards the
    // owner is enabled and in the foreground again.
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(other_enabled);
    EXPECT_TRUE(is_enabled(owner));
    EXPECT_EQ(get_foreground_window(), owner);
    EXPECT_TRUE(std::filesystem::exists(png));
    // The form beside the box was darkened while it was up, and is clear again.
    EXPECT_EQ(beside_box, rgb(0x8C, 0, 0));
    // Dimming keeps 55 % of the red channel: 255 * 0.55 rounds to 0x8C. Once the box is gone the
    // pixel is pure red again.
    EXPECT_EQ(pixel(4, 60), kRed);
    // Ends the press that was begun before the box opened.
    run("release 300 300");
    // When TL_KEEP_SCREENSHOTS names a directory, the screenshot is copied there, replacing any
    // older copy.
    if (const char* keep = std::getenv("TL_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(png, std::filesystem::path(keep) / "message_box.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(Shell, AFormOverTheFormItDisabledDarkensIt) {
    const Hwnd main = make(Rect(0, 52, 480, 536), kRed, kNoWindow, u"Main");
    // Made after main, the dialog lies above it, at (40,200) with size 400x200.
    const Hwnd dialog = make(Rect(40, 200, 400, 200), kWhite, kNoWindow, u"Dialog");
    pump_until_idle();
    EXPECT_EQ(pixel(10, 100), kRed) << "two enabled forms: nothing is modal";
    const Pixel top_bar = pixel(240, 2);
    enable_window(main, false);  // what a dialog's modal loop does to its owner
    // Only the disabled form under an enabled one is darkened.
    EXPECT_EQ(pixel(10, 100), rgb(0x8C, 0, 0));
    EXPECT_EQ(pixel(240, 300), kWhite) << "the dialog itself stays clear";
    EXPECT_EQ(pixel(240, 2), top_bar) << "so does the top bar";
    enable_window(main, true);
    EXPECT_EQ(pixel(10, 100), kRed);
    enable_window(dialog, false);  // a disabled window above darkens nothing
    EXPECT_EQ(pixel(10, 100), kRed);
}

TEST_F(Shell, CursorShapes) {
    // Each shape, none included, is read back by current_cursor.
    for (SystemCursor c : {SystemCursor::wait, SystemCursor::none, SystemCursor::arrow}) {
        set_cursor(c);
        EXPECT_EQ(current_cursor(), c);
    }
}
