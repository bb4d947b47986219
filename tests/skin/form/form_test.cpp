// Forms on the headless screen: painting, keys, modal loops, placement,
// copy data, full screen, holds and the pointer capture.
#include <gtest/gtest.h>

#include <filesystem>

#include "form_fixture.h"
#include "host/display/keyboard.h"
#include "host/display/window_store.h"
#include "host/shell/chrome.h"
#include "host/shell/message_box.h"
#include "platform/scheduler/active_scheduler.h"
#include "platform/scheduler/timer.h"
#include "platform/services/registry.h"
#include "skin/form/control_panel.h"

namespace form_tests {
namespace {

using skinner::Form;

// The form's client origin on the screen: the work area below the top bar.
constexpr int kTop = 52;

// pnlA and pnlB are the only Auto.Panel entries, so they are the two automatic controls.
TEST_F(FormFixture, PanelsWithTemplatesRenderOverTheBackground) {
    TestForm form(nullptr, *properties, u"FormTest");
    show(form);
    EXPECT_EQ(form.auto_control_count(), 2u);  // the probes are the program's, not automatic
    // The work area between the bars starts 52 pixels down, which is kTop.
    EXPECT_EQ(host::get_window_rect(form.window()), host::Rect(0, kTop, 480, 536));
    // The screen is also saved as a PNG and copied to the build folder for inspection by eye.
    const std::string png = (home.root() / "panels.png").string();
    ASSERT_TRUE(host::save_screen_png(png));
    std::filesystem::copy_file(png, std::string(TL_BINARY_DIR) + "/form_panels.png",
                               std::filesystem::copy_options::overwrite_existing);
    // pnlA draws its template's background, pnlB its own; the form's shows around them.
    EXPECT_EQ(screen_at(16, kTop + 16), kRed);
    EXPECT_EQ(screen_at(215, kTop + 115), kRed);
    EXPECT_EQ(screen_at(216, kTop + 116), kGrey);
    // pnlB, at (8, 100), starts at screen y 200 and has its own green background.
    EXPECT_EQ(screen_at(16, kTop + 200), kGreen);
    EXPECT_EQ(screen_at(400, kTop + 400), kGrey);
    // The shell's top bar and menu strip are the host's, not the form's.
    EXPECT_NE(screen_at(400, 10), kGrey);
    EXPECT_NE(screen_at(400, 630), kGrey);
}

TEST_F(FormFixture, AChangeRepaintsOnlyTheDirtyArea) {
    TestForm form(nullptr, *properties, u"FormTest");
    // p1, at (120, 8), covers screen x 240 to 319 and y kTop+16 to kTop+55. p2, at (120, 40),
    // starts at kTop+80.
    Probe a(form, u"p1", kBlue), b(form, u"p2", kBlue);
    show(form);
    ASSERT_EQ(screen_at(240, kTop + 16), kBlue);
    const int b_paints = b.paints;
    a.colour = kRed;
    b.colour = kRed;  // changed, but nobody asks for b to be drawn again
    a.invalidate();
    host::pump_until_idle();
    EXPECT_EQ(screen_at(240, kTop + 16), kRed);
    EXPECT_EQ(screen_at(240, kTop + 80), kBlue);
    // b's paint count is unchanged: only a's rectangle was repainted, so the screen still shows
    // b's old blue.
    EXPECT_EQ(b.paints, b_paints);
    EXPECT_TRUE(form.impl().dirty().empty());
}

TEST_F(FormFixture, TabAndShiftTabFollowTabOrderAndWrapWithoutConsuming) {
    TestForm form(nullptr, *properties, u"FormTest");
    Probe p1(form, u"p1"), p2(form, u"p2"), p3(form, u"p3");
    show(form);
    ASSERT_EQ(form.focused(), &p2);  // TabOrder 1 first
    // TabOrder gives p2, p1, p3. Tab and Down move forward; Shift+Tab and Up move back. A move
    // that wraps past either end still moves the focus but reports the key unconsumed. Ctrl+Tab
    // neither moves the focus nor is consumed.
    const struct {
        const char* key;
        Probe* focused;
        bool consumed;
    } steps[] = {
        {"key Tab", &p1, true},        {"key Tab", &p3, true},
        {"key Tab", &p2, false},        // wrapped to the first
        {"key shift+Tab", &p3, false},  // wrapped to the last
        {"key shift+Tab", &p1, true},  {"key ctrl+Tab", &p1, false},
        {"key Down", &p3, true},       {"key Up", &p1, true},
    };
    for (const auto& s : steps) {
        form.key_answers.clear();
        automate(s.key);
        EXPECT_EQ(form.focused(), s.focused) << s.key;
        ASSERT_FALSE(form.key_answers.empty()) << s.key;
        EXPECT_EQ(form.key_answers.back(), s.consumed) << s.key;  // after any modifier
    }
}

TEST_F(FormFixture, ALetterGivesItsCharacterThenItsKey) {
    TestForm form(nullptr, *properties, u"FormTest");
    Probe p(form, u"p1");
    show(form);
    automate("key A");
    // The letter's character, lowercase without Shift, arrives before its key code.
    EXPECT_EQ(p.chars, std::vector<std::u16string>{u"a"});
    EXPECT_EQ(p.keys, std::vector<platform::KeyCode>{platform::key_a});
}

TEST_F(FormFixture, ANestedDialogDisablesExactlyTheOtherEnabledForms) {
    TestForm main(nullptr, *properties, u"FormTest");
    TestForm other(nullptr, *properties, u"FormDialog");
    TestForm idle(nullptr, *properties, u"FormDialog");
    // idle starts disabled, so the dialog must not enable it again when it ends.
    host::enable_window(idle.window(), false);
    TestForm dialog(&main, *properties, u"FormDialog");
    Steps steps;
    bool checked_inside = false;
    // This step runs in main's loop. The step it posts is queued before dialog.do_modal starts, so
    // it runs inside the dialog's loop.
    steps.post([&] {
        steps.post([&] {
            EXPECT_EQ(Form::current(), &dialog);
            EXPECT_FALSE(host::is_enabled(main.window()));
            EXPECT_FALSE(host::is_enabled(other.window()));
            EXPECT_FALSE(host::is_enabled(idle.window()));
            EXPECT_TRUE(host::is_enabled(dialog.window()));
            // Centred on its owner.
            const host::Rect r = host::get_window_rect(dialog.window());
            // The 120 x 80 dialog is 240 x 160 on screen, centred on main's 480 x 536: x = (480 −
            // 240) / 2 = 120, and y = 52 + 188 = 240.
            EXPECT_EQ(r, host::Rect(120, kTop + (536 - 160) / 2, 240, 160));
            checked_inside = true;
            dialog.close();
        });
        dialog.do_modal();
        // Back in main's loop: the forms the dialog disabled are enabled again, and idle, which
        // was disabled before, stays disabled.
        EXPECT_EQ(Form::current(), &main);
        EXPECT_TRUE(host::is_enabled(main.window()));
        EXPECT_TRUE(host::is_enabled(other.window()));
        EXPECT_FALSE(host::is_enabled(idle.window()));
        EXPECT_FALSE(host::is_visible(dialog.window()));
        main.close();
    });
    main.do_modal();
    EXPECT_TRUE(checked_inside);
    EXPECT_EQ(Form::current(), nullptr);
}

TEST_F(FormFixture, EndModalEndsOnlyTheNamedLoopAndQuitEndsThemAll) {
    TestForm main(nullptr, *properties, u"FormTest");
    TestForm dialog(&main, *properties, u"FormDialog");
    Steps steps;
    bool dialog_still_running = false;
    steps.post([&] {
        steps.post([&] {
            // The outer form's end arrives while the dialog runs: it waits.
            host::post_message(main.window(), skinner::WM_END_MODAL, 0, 0);
            steps.post([&] {
                dialog_still_running = dialog.in_modal();
                dialog.close();
            });
        });
        dialog.do_modal();
    });
    // main.do_modal returns without main.close: the deferred end took effect once the dialog's
    // loop finished.
    main.do_modal();
    EXPECT_TRUE(dialog_still_running);
    EXPECT_FALSE(main.in_modal());

    steps.post([&] {
        // A quit with code 3 is posted while the dialog's loop runs.
        steps.post([] { host::post_quit_message(3); });
        dialog.do_modal();
    });
    main.do_modal();  // returns: the dialog's loop passed the quit on
    EXPECT_FALSE(dialog.in_modal());
    // The outermost loop took it: the thread's later loops run normally.
    host::Message m;
    EXPECT_FALSE(
        host::peek_message(m, host::kNoWindow, host::WM_QUIT, host::WM_QUIT, host::PM_REMOVE));
}

TEST_F(FormFixture, AResizeIsAScreenResolutionCommandAndANewPlacement) {
    TestForm form(nullptr, *properties, u"FormTest");
    show(form);
    automate("resize 640 480");
    EXPECT_FALSE(form.commands.empty());
    // Every command the resize produced is the screen resolution command; there may be more than
    // one.
    for (const auto& c : form.commands) EXPECT_EQ(c, skinner::kScreenResolutionCommand);
    // At the work area's start, at least as large as the work area (its
    // minimum height is the design height).
    EXPECT_EQ(host::get_window_rect(form.window()), host::Rect(0, kTop, 640, 536));
    EXPECT_EQ(form.size(), host::Size(640, 536));
    // Back to portrait, so the screen ends as SetUp made it.
    automate("resize 480 640");
}

TEST_F(FormFixture, FullScreenHidesTheTopBar) {
    TestForm form(nullptr, *properties, u"FormFull");
    Steps steps;
    // Checked from inside the loop, after the full-screen form has been placed and painted.
    steps.post([&] {
        host::pump_until_idle();
        EXPECT_EQ(host::get_window_rect(form.window()), host::Rect(0, 0, 480, 640));
        // Grey where the top bar and menu strip were: the form covers the whole screen.
        EXPECT_EQ(screen_at(400, 10), kGrey);
        EXPECT_EQ(screen_at(400, 630), kGrey);
        form.close();
    });
    form.do_modal();
    // Ending the full-screen form's loop clears the global full-screen state and the window's own
    // full-screen state.
    EXPECT_FALSE(skinner::global_fullscreen());
    EXPECT_FALSE(host::is_full_screen(form.window()));
}

// The work area follows the modal form: a full-screen dialog gives every form
// the whole screen, and its end gives the owner back the area between the bars.
TEST_F(FormFixture, AFullScreenDialogLaysTheOwnerOutAgainBothWays) {
    TestForm main(nullptr, *properties, u"FormTest");
    TestForm full(&main, *properties, u"FormFull");
    Steps steps;
    const host::Rect between_bars(0, kTop, 480, 536), whole(0, 0, 480, 640);
    // The first step checks main inside its own loop. The step it posts runs inside full's loop.
    steps.post([&] {
        host::pump_until_idle();
        EXPECT_EQ(host::get_window_rect(main.window()), between_bars);
        steps.post([&] {
            host::pump_until_idle();
            EXPECT_TRUE(skinner::global_fullscreen());
            EXPECT_EQ(host::get_window_rect(main.window()), whole);
            full.close();
        });
        full.do_modal();
        // Pumps so main is laid out again before its rectangle is checked.
        host::pump_until_idle();
        EXPECT_FALSE(skinner::global_fullscreen());
        EXPECT_EQ(host::get_window_rect(main.window()), between_bars);
        main.close();
    });
    main.do_modal();
}

TEST_F(FormFixture, AHoldIsAContextPressAndATapIsNot) {
    TestForm form(nullptr, *properties, u"FormTest");
    Probe p(form, u"p1");
    // Gestures must be on for a long press to become a context press.
    p.set_gestures(true);
    show(form);
    // (250, kTop+25) lies inside p1, whose screen rectangle starts at (240, kTop+16).
    automate("hold 250 " + std::to_string(kTop + 25) + " 1500");
    EXPECT_EQ(p.context_downs, 1);
    EXPECT_EQ(p.context_ups, 1);
    EXPECT_EQ(p.downs, 0);
    automate("tap 250 " + std::to_string(kTop + 25));
    EXPECT_EQ(p.downs, 1);
    EXPECT_EQ(p.ups, 1);
    EXPECT_EQ(p.context_downs, 1);
}

TEST_F(FormFixture, ATakenCaptureReleasesWithoutAClick) {
    TestForm form(nullptr, *properties, u"FormTest");
    Probe p(form, u"p1");
    Steps other;  // any other window of the thread
    show(form);
    const std::string at = "250 " + std::to_string(kTop + 25);
    automate("press " + at);
    ASSERT_EQ(p.downs, 1);
    // Another window of the thread takes the capture while p1 is pressed, so p1 gets a cancel.
    host::set_capture(host::find_window(u"FormTestSteps"));
    host::pump_until_idle();
    EXPECT_EQ(p.cancels, 1);
    automate("release " + at);
    EXPECT_EQ(p.ups, 0);

    // A release that takes the capture itself (its click opens a dialog) is
    // delivered once and not cancelled afterwards.
    host::release_capture();
    // This time the release handler itself moves the capture away, as a dialog opened from a click
    // would.
    p.on_up = [] { host::set_capture(host::find_window(u"FormTestSteps")); };
    automate("tap " + at);
    EXPECT_EQ(p.ups, 1);
    EXPECT_EQ(p.cancels, 1);
    host::release_capture();
}

TEST_F(FormFixture, FormTimersStartAtOneAndReachTheirControl) {
    TestForm form(nullptr, *properties, u"FormTest");
    Probe p(form, u"p1");
    // stop_timer sets the id to 0, which means no timer, so a running timer's id is at least 1.
    p.set_timer(0.01);
    EXPECT_GE(p.timer_id(), 1u);
    // Lets the 0.01 interval pass so at least one tick reaches the probe.
    automate("wait 60");
    EXPECT_GE(p.timer_ticks, 1);
    const std::uint32_t first = p.timer_id();
    p.set_timer(0.01);
    EXPECT_GT(p.timer_id(), first);  // never reused
    p.stop_timer();
    EXPECT_EQ(p.timer_id(), 0u);
}

TEST_F(FormFixture, ASkinPropertyTheProgramOwnsIsReportedAsUnsupported) {
    TestForm form(nullptr, *properties, u"FormTest");
    show(form);
    // The step is posted before the probe is built. Building pVisible opens a message box (#32770)
    // with its own loop, and there the step reads the caption and presses Enter to close it.
    Steps steps;
    std::u16string caption;
    steps.post([&] {
        const host::Hwnd box = host::find_window(u"#32770");
        caption = host::get_window_text(box);
        automate("key Enter");
    });
    // The skin's Visible entry for a control the program builds is what triggers the report.
    Probe p(form, u"pVisible");
    EXPECT_EQ(caption, u"Unsupported");
    EXPECT_NE(log_text().find("Unsupported: Form {FormTest}\nControl {pVisible}\n"
                              "Count Property {Visible}\n"),
              std::string::npos);
    EXPECT_TRUE(p.own_visible());  // the program's value stands
}

TEST_F(FormFixture, EnterAndEscPressTheFirstVisibleEnabledButtonOfTheirList) {
    TestForm form(nullptr, *properties, u"FormTest");
    // cancel takes the skin entry pnlB only to get a control. p1 is hidden and p2 disabled, so
    // both are skipped and Enter presses ok, which is p3.
    TestButton hidden(form, u"p1"), disabled(form, u"p2"), ok(form, u"p3"), cancel(form, u"pnlB");
    hidden.set_visible(false);
    disabled.set_enabled(false);
    for (TestButton* b : {&hidden, &disabled, &ok}) form.add_default_button(b);
    form.add_cancel_button(&cancel);
    show(form);
    automate("key Enter");
    EXPECT_EQ(hidden.presses + disabled.presses, 0);
    EXPECT_EQ(ok.presses, 1);
    EXPECT_EQ(ok.releases, 1);
    EXPECT_EQ(cancel.presses, 0);
    EXPECT_EQ(cancel.releases, 1);  // Enter's release reaches the cancel button too
    // Esc presses cancel, and its release is cancel's second.
    automate("key Esc");
    EXPECT_EQ(cancel.presses, 1);
    EXPECT_EQ(cancel.releases, 2);
    EXPECT_EQ(ok.presses, 1);
    EXPECT_EQ(form.key_answers, (std::vector<bool>{false, false}));  // never consumed
}

TEST_F(FormFixture, TheTitleBarOkClicksTheFirstUsableOkButton) {
    TestForm form(nullptr, *properties, u"FormTest");
    TestButton off(form, u"p1"), on(form, u"p2");
    off.set_enabled(false);
    form.register_button_ok(&off);
    // Registering an OK button shows the title bar's done button; unregistering the last one hides
    // it again.
    form.register_button_ok(&on);
    EXPECT_TRUE(host::done_button_shown(form.window()));
    show(form);
    // IDOK is what the done button sends. off is disabled, so on gets the click.
    host::post_message(form.window(), host::WM_COMMAND, host::IDOK, 0);
    host::pump_until_idle();
    EXPECT_EQ(off.clicks, 0);
    EXPECT_EQ(on.clicks, 1);
    form.unregister_button_ok(&off);
    form.unregister_button_ok(&on);
    EXPECT_FALSE(host::done_button_shown(form.window()));
    EXPECT_NE(log_text().find("FormImpl::register_button_ok size=2\n"), std::string::npos);
}

TEST_F(FormFixture, AFormThatRefusesToCloseStaysInItsLoop) {
    TestForm form(nullptr, *properties, u"FormTest");
    Steps steps;
    bool stayed = false;
    // The first close is refused and the loop keeps running. The second, once allowed, ends the
    // loop.
    form.closable = false;
    steps.post([&] {
        automate("close");  // the desktop's close button
        stayed = form.in_modal() && host::is_visible(form.window());
        form.closable = true;
        automate("close");
    });
    form.do_modal();
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(host::is_visible(form.window()));
}

// The form's back buffer is its window's store: the screen composes from it,
// and the form's pixels are not held twice.
TEST_F(FormFixture, TheBackBufferIsTheWindowsStore) {
    TestForm form(nullptr, *properties, u"FormTest");
    Probe p(form, u"p1", kBlue);
    show(form);
    const host::Surface* store = host::detail::find_store(form.window());
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(form.impl().back_buffer().empty());
    // Equal rows mean the store and the back buffer hold the same pixels.
    EXPECT_EQ(store->row(0), form.impl().back_buffer().row(0));
    EXPECT_EQ(screen_at(240, kTop + 16), kBlue);
    p.colour = kGreen;
    p.invalidate();
    host::pump_until_idle();
    EXPECT_EQ(screen_at(240, kTop + 16), kGreen);
}

TEST_F(FormFixture, WithFlickerSetTheFormPaintsStraightOntoItsWindow) {
    // The 1 set before the form is built is what counts: resetting it to 0 after show leaves
    // flicker() true for this form.
    platform::registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Flicker", 1);
    TestForm form(nullptr, *properties, u"FormTest");
    Probe p(form, u"p1", kBlue);
    show(form);
    platform::registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Flicker", 0);
    EXPECT_TRUE(form.impl().flicker());
    // In this mode no back buffer is kept.
    EXPECT_TRUE(form.impl().back_buffer().empty());
    // pnlA's template red still shows at its corner, just as it does with a back buffer.
    EXPECT_EQ(screen_at(16, kTop + 16), kRed);
    EXPECT_EQ(screen_at(240, kTop + 16), kBlue);
    p.colour = kGreen;
    p.invalidate();
    host::pump_until_idle();
    EXPECT_EQ(screen_at(240, kTop + 16), kGreen);
}

// The scheduler's hidden window is served by the form's loop like any other:
// a one-shot timer of the user-interface thread fires inside do_modal.
TEST_F(FormFixture, TheModalLoopServesTheScheduler) {
    platform::ActiveScheduler scheduler;
    TestForm form(nullptr, *properties, u"FormTest");
    struct Closer : platform::TimerListener {
        Form* form = nullptr;
        int fired = 0;
        void timer_expired(platform::Timer*) override {
            ++fired;
            form->close();
        }
    } closer;
    closer.form = &form;
    platform::Timer timer(&closer);
    // A one-shot timer after 0.02. Its expiry closes the form, so do_modal returning shows the
    // loop delivered it, and fired shows it ran exactly once.
    timer.after(0.02);
    form.do_modal();
    EXPECT_EQ(closer.fired, 1);
}

}  // namespace
}  // namespace form_tests
