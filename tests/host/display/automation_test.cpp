/*
 * Drives the headless display with automation command lines and checks what the probe windows
 * receive. The parser is tested on its own through detail::parse_automation, which fills an
 * AutomationCommand whose now list holds the events to inject at once. run_automation_command both
 * parses and performs a line. The other tests check timers during a wait, screenshots, hold
 * recognition, wheel routing and the order of key presses and releases. The last test runs a
 * script named by TUNELATHE_AUTOMATION, which runs once the message loop goes idle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/core/environment.h"
#include "host/core/tick_count.h"
#include "host/display/automation_command.h"
#include "host/display/keyboard.h"
#include "host/display/screen.h"
#include "host/display/virtual_keys.h"
#include "host/gfx/image_decoder.h"
#include "host/shell/tap_and_hold.h"
#include "probe_windows.h"

using namespace host;

namespace {

constexpr Pixel kRed = rgb(0xFF, 0, 0);

// Gets a fresh headless 480x640 screen and the Probe window class from ProbeWindows for each test.
class Automation : public ProbeWindows {};

}  // namespace

TEST_F(Automation, RejectsWhatItDoesNotKnow) {
    // Each line must be refused with an error containing the fragment. For wheel, a missing count,
    // zero, 101 and a non-numeric coordinate all give an error that mentions notches.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"tap 1", "takes X Y"},
        {"tap x 2", "bad coordinates"},
        {"hold 1 2", "takes X Y MS"},
        {"key", "one key name"},
        {"key hyper+A", "unknown key"},
        {"key F13", "unknown key"},
        {"wait soon", "milliseconds"},
        {"resize 0 10", "width and a height"},
        {"shot", "one file name"},
        {"close now", "takes nothing"},
        {"wheel 1 2", "notches"},
        {"wheel 1 2 0", "notches"},
        {"wheel 1 2 101", "notches"},
        {"wheel 1 y 1", "notches"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(run_automation_command(c.line, &error)) << c.line;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << ": " << error;
    }
    // Comments, empty or blank lines and a zero wait must all be accepted.
    for (const char* fine : {"# a comment", "", "   ", "wait 0"})
        EXPECT_NO_FATAL_FAILURE(run(fine));
}

// Typed text and dropped paths are the rest of the line after one separator,
// spaces kept; a line end from a file written elsewhere is not part of them.
TEST(AutomationLanguage, TextAndPathsAreTheRestOfTheLine) {
    // Leading whitespace before the command word is allowed, and only one separator after it is
    // dropped. "type  lead\r\n" thus yields " lead": the second space stays and the CR LF goes.
    struct Case {
        const char* line;
        detail::InputEvent::Kind kind;
        const char16_t* text;  // null: the line is refused
    } cases[] = {
        {"type two  words ", detail::InputEvent::Kind::text, u"two  words "},
        {"  type\tx", detail::InputEvent::Kind::text, u"x"},
        {"type  lead\r\n", detail::InputEvent::Kind::text, u" lead"},
        {"drop /tmp/a song.mp3", detail::InputEvent::Kind::drop_file, u"/tmp/a song.mp3"},
        {"drop", detail::InputEvent::Kind::drop_file, nullptr},
        {"drop \r", detail::InputEvent::Kind::drop_file, nullptr},
    };
    for (const Case& c : cases) {
        detail::AutomationCommand command;
        std::string error;
        const bool parsed = detail::parse_automation(c.line, command, error);
        // A null expected text means the line must fail. A drop with nothing after it, or only a
        // carriage return, is refused.
        ASSERT_EQ(parsed, c.text != nullptr) << c.line << ": " << error;
        if (!parsed) {
            EXPECT_EQ(error, "\"drop\" takes a file's path");
            continue;
        }
        // A whole typed string or dropped path becomes exactly one immediate event.
        ASSERT_EQ(command.now.size(), 1u) << c.line;
        EXPECT_EQ(command.now[0].kind, c.kind) << c.line;
        EXPECT_EQ(command.now[0].text, c.text) << c.line;
    }
    // Nothing to type is no error, and types nothing.
    detail::AutomationCommand command;
    std::string error;
    // A bare type parses but yields no events.
    EXPECT_TRUE(detail::parse_automation("type", command, error));
    EXPECT_TRUE(command.now.empty());
}

TEST_F(Automation, WaitRunsTimersAndShotWritesTheScreen) {
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    // A 20 ms timer over a 120 ms wait could fire about six times; at least three are required.
    set_timer(w, 1, 20);
    const uint64_t start = monotonic_ms();
    // wait must keep dispatching messages while it waits, or no WM_TIMER would reach the window.
    run("wait 120");
    EXPECT_GE(monotonic_ms() - start, 120u);
    EXPECT_GE(of(w, {WM_TIMER}).size(), 3u);
    const auto file = std::filesystem::path(temp_folder()) / "screen.png";
    run("shot " + file.string());
    const Surface image = decode_image_file(file);
    // The shot covers the whole 480 by 640 screen. Image pixel (100, 200) therefore lies inside
    // the window at screen rect (0, 60, 200, 200).
    ASSERT_EQ(image.size(), (Size{480, 640}));
    EXPECT_EQ(image.at(100, 200), kRed);
}

TEST_F(Automation, HoldIsAContextPressAndATapIsNot) {
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    pump_until_idle();
    std::vector<bool> held;
    // recognize_hold is asked at each left press. Returning false lets the probe's normal handling
    // go on, so every release is still recorded.
    hook = [&](Hwnd h, uint32_t m, WParam, LParam l) {
        if (m == WM_LBUTTONDOWN) held.push_back(recognize_hold(h, {low_word(l), high_word(l)}));
        return false;
    };
    run("hold 50 100 700");
    run("tap 50 100");
    // Held down, but moved away before the time.
    auto& screen = *detail::current_screen();
    detail::InputEvent e;
    e.kind = detail::InputEvent::Kind::pointer_down;
    e.point = {150, 200};
    // inject's second argument is a delay in milliseconds. The pointer moves 40 by 40 pixels
    // before it is released.
    screen.inject(e, 0);
    e.kind = detail::InputEvent::Kind::pointer_move;
    e.point = {190, 240};
    screen.inject(e, 100);
    e.kind = detail::InputEvent::Kind::pointer_up;
    screen.inject(e, 150);
    pump_until_idle();
    // The right button is a context press at once.
    e.kind = detail::InputEvent::Kind::pointer_down;
    // Button 2 is the right button. Its press arrives as a left press that is recognised as a hold
    // at once.
    e.button = 2;
    screen.inject(e, 0);
    e.kind = detail::InputEvent::Kind::pointer_up;
    screen.inject(e, 0);
    pump_until_idle();
    EXPECT_EQ(held, (std::vector<bool>{true, false, false, true}));
    // Hold, tap, moved press and right press each end in a WM_LBUTTONUP, four in all.
    EXPECT_EQ(of(w, {WM_LBUTTONUP}).size(), 4u);  // every release still reaches the window
}

TEST_F(Automation, TheWheelTurnsAtTheWindowUnderThePointer) {
    const Hwnd form = make(Rect(0, 60, 300, 300), kRed);
    // The child's rect is relative to the form, so it starts at screen (100, 160), and screen
    // (120, 170) is its client (20, 10).
    const Hwnd child = make(Rect(100, 100, 50, 50), kRed, form);
    pump_until_idle();
    run("wheel 120 170 1");   // in the child, at (20, 10) of it
    // Screen (10, 70) is form client (10, 10), since the form starts at y 60.
    run("wheel 10 70 -3");    // in the form itself
    run("wheel 400 600 -1");  // under no window of ours: nobody hears it
    const auto in_child = of(child, {WM_MOUSEWHEEL});
    const auto in_form = of(form, {WM_MOUSEWHEEL});
    ASSERT_EQ(in_child.size(), 1u);
    ASSERT_EQ(in_form.size(), 1u);
    // wparam's high word carries notches times WHEEL_DELTA. lparam carries the point in the
    // receiving window's client coordinates.
    EXPECT_EQ(high_word(static_cast<LParam>(in_child[0].wparam)), WHEEL_DELTA);
    EXPECT_EQ(in_child[0].lparam, make_lparam(20, 10));
    EXPECT_EQ(high_word(static_cast<LParam>(in_form[0].wparam)), -3 * WHEEL_DELTA);
    EXPECT_EQ(in_form[0].lparam, make_lparam(10, 10));
}

// A form that handles a key's press as a message it posts itself (after
// looking at the queue for the key's character) must see the press before
// the release, as with a person's key.
void post_the_press(Hwnd h, uint32_t m, std::vector<uint32_t>& order) {
    // Peeking without removing stands in for a form looking for the key's WM_CHAR before it posts
    // its own message.
    if (m == WM_KEYDOWN) {
        Message next;
        peek_message(next, kNoWindow, 0, 0, PM_NOREMOVE);
        post_message(h, WM_USER + 2, 0, 0);
    }
    if (m == WM_USER + 2 || m == WM_KEYUP) order.push_back(m);
}

// A key's release is sent only after the messages posted from its press are handled. ctrl+A gives
// two presses, each posting WM_USER + 2, then two releases.
TEST_F(Automation, AKeyIsReleasedOnlyAfterWhatItsPressPostedWasHandled) {
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    set_foreground_window(w);
    pump_until_idle();
    std::vector<uint32_t> order;
    hook = [&](Hwnd h, uint32_t m, WParam, LParam) {
        post_the_press(h, m, order);
        return false;
    };
    run("key Right");
    run("key ctrl+A");
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_USER + 2, WM_KEYUP, WM_USER + 2, WM_USER + 2,
                                            WM_KEYUP, WM_KEYUP}));
    // The combination must not leave Ctrl held.
    EXPECT_FALSE(key_down(VK_CONTROL));
}

TEST_F(Automation, ScriptFromTheEnvironmentRunsWhenIdleAndReportsBadLines) {
    const auto dir = std::filesystem::path(temp_folder());
    const auto shot = dir / "script.png";
    {
        std::ofstream script(dir / "script.txt");
        script << "# the probe form is on screen\n"
               << "tap 50 100\n"
               << "frobnicate\n"
               << "type ok\n"
               << "key Enter\n"
               << "wait 30\n"
               << "shot " << shot.string() << "\n"
               << "close\n";
    }
    // The variable is set only around open_display, so the fixture's display is closed first and
    // the script is picked up by a fresh open.
    close_display();
    setenv("TUNELATHE_AUTOMATION", (dir / "script.txt").c_str(), 1);
    std::string reason;
    ASSERT_TRUE(open_display(DisplayKind::headless, {480, 640}, &reason)) << reason;
    unsetenv("TUNELATHE_AUTOMATION");
    const Hwnd w = make(Rect(0, 60, 200, 200), kRed);
    set_foreground_window(w);
    std::vector<uint32_t> order;
    hook = [&](Hwnd h, uint32_t m, WParam, LParam) {
        // Quitting on WM_DESTROY ends the get_message loop once the script's close destroys the
        // window.
        if (m == WM_DESTROY) post_quit_message(0);
        post_the_press(h, m, order);
        return false;
    };
    testing::internal::CaptureStderr();
    Message m;
    while (get_message(m)) {
        translate_message(m);
        dispatch_message(m);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "tunelathe: automation line 3: unknown command \"frobnicate\"\n");
    EXPECT_EQ(of(w, {WM_LBUTTONDOWN}).size(), 1u);
    // "type ok" gives two characters and Enter gives one.
    EXPECT_EQ(of(w, {WM_CHAR}).size(), 3u);
    // Only Enter adds a posted press and a release; typed text brings characters but no key
    // releases.
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_USER + 2, WM_KEYUP}));
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(is_window(w));  // closed by the script's last line
}
