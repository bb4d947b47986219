#include <gtest/gtest.h>

#include <functional>

#include "app/dialogs/form_report.h"
#include "app/dialogs/form_save.h"
#include "app/dialogs/form_yes_no.h"
#include "dialogs_fixture.h"
#include "host/core/text.h"
#include "host/shell/chrome.h"
#include "host/sip/input_panel.h"
#include "host/window/window.h"

using dialogs_tests::DialogsFixture;
using dialogs_tests::find_control;

TEST(FormSaveNames, TheChecksOfTheName) {
    // "\a" (2) + "\" + name + ".mp3": a name of 247 makes 254 characters.
    const std::u16string folder = u"\\a";
    struct Case {
        std::u16string name;
        const char16_t* refusal;
    } cases[] = {
        {std::u16string(247, u'n'), u""},
        {std::u16string(248, u'n'), u"Too_long_name"},
        {u"My tone.mix", u""},
        {u" spaced ", u""},
        {u"", u"Empty_name"},
        {u"a+b", u"Bad_name"},
        {u"a*b", u"Bad_name"},
        {u"a/b", u"Bad_name"},
        {u"a:b", u"Bad_name"},
        {u"a<b", u"Bad_name"},
        {u"a>b", u"Bad_name"},
        {u"a?b", u"Bad_name"},
        {u"a\\b", u"Bad_name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::FormSave::refusal(folder, c.name), c.refusal) << c.name.size();
}

TEST_F(DialogsFixture, AReportShowsItsMessageAndClosesOnOk) {
    app::FormReport report(main.get(), *dialogs, u"The ringtone could not be made.");
    bool seen = false;
    steps.post([&] {
        host::pump_until_idle();
        shot("form_report");
        seen = host::get_foreground_window() == report.window();
        automate("key Enter");
    });
    report.do_modal();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(report.in_modal());
}

TEST_F(DialogsFixture, TheQuestionAnswersYesOnlyThroughYes) {
    struct Case {
        const char* action;
        int answer;
    } cases[] = {{"key Enter", 1}, {"key Esc", 0}, {"yes", 1}, {"no", 0}, {"close", 0}};
    for (const Case& c : cases) {
        app::FormYesNo question(main.get(), *dialogs, u"A file of this name exists. Replace it?");
        steps.post([&] {
            host::pump_until_idle();
            if (c.answer == 1 && std::string(c.action) == "key Enter") shot("form_yes_no");
            const std::string action = c.action;
            if (action == "yes" || action == "no") {
                tap(question, action == "yes" ? u"btnYes" : u"btnNo");
            } else if (action == "close") {
                question.close();
            } else {
                automate(c.action);
            }
        });
        question.do_modal();
        EXPECT_EQ(question.answer(), c.answer) << c.action;
    }
}

TEST_F(DialogsFixture, TheNameFormSelectsTheProposalAndAcceptsAGoodName) {
    app::FormSave save(main.get(), *dialogs, u"The ringtone will be saved in \\Music\\Rings",
                       u"song_001", u"\\Music\\Rings");
    EXPECT_EQ(save.edit().anchor(), 0);
    EXPECT_EQ(save.edit().caret(), 8);
    // A hold on the name opens its clipboard menu (the edit box's own test drives the menu).
    EXPECT_TRUE(save.edit().gestures(save.edit().position()));
    steps.post([&] {
        host::pump_until_idle();
        shot("form_save");
        automate("type My tone.mix");
        automate("key Enter");
    });
    save.do_modal();
    EXPECT_EQ(save.name(), u"My tone.mix");
    EXPECT_EQ(save.folder(), u"\\Music\\Rings");
}

TEST_F(DialogsFixture, ARefusedNameIsReportedAndLeavesTheNameEmpty) {
    app::FormSave save(main.get(), *dialogs, u"Save in", u"a+b", u"\\Music");
    bool reported = false;
    int waits = 0;
    // Runs once the report is up on top of the name form (the Enter below
    // travels through the queue before the report opens).
    std::function<void()> answer_report = [&] {
        if (skinner::Form::current() == &save && ++waits < 20) {
            steps.post(answer_report);
            return;
        }
        host::pump_until_idle();
        reported = skinner::Form::current() != &save;
        shot("form_save_refused");
        automate("key Enter");
    };
    steps.post([&] {
        host::post_message(save.window(), host::WM_KEYDOWN, 0x0D, 0);
        steps.post(answer_report);
    });
    save.do_modal();
    EXPECT_TRUE(reported);
    EXPECT_EQ(save.name(), u"");
}

TEST_F(DialogsFixture, CancelLeavesTheNameEmpty) {
    app::FormSave save(main.get(), *dialogs, u"Save in", u"fine", u"\\Music");
    steps.post([&] { automate("key Esc"); });
    save.do_modal();
    EXPECT_EQ(save.name(), u"");
}

// A language switch rewrites every text the open form shows from the skin.
TEST_F(DialogsFixture, ALanguageSwitchRewritesTheVisibleTexts) {
    testing_support::write_file(home.root() / "Deutsch.lng",
                                "txtOk Gut\nCancel Abbrechen\nEmpty_name Bitte einen Namen\n");
    app::FormSave save(main.get(), *dialogs, u"Save in", u"tone", u"\\Music");
    host::pump_until_idle();
    const host::Surface before = host::compose_screen().clone();
    ASSERT_TRUE(app::load_language_by_name(*dialogs, u"\\Deutsch.lng"));
    host::pump_until_idle();
    shot("form_save_deutsch");
    const host::Surface& after = host::compose_screen();
    // The buttons' area was painted anew with other words.
    const host::Rect r = host::get_window_rect(save.window());
    const host::Rect buttons = find_control(save, u"btnOk")->rect();
    int changed = 0;
    for (int y = r.y + buttons.y; y < r.y + buttons.y + buttons.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) changed += before.at(x, y) != after.at(x, y);
    EXPECT_GT(changed, 50);
    // The prompt the program set is still shown (light text on the dark body).
    int light = 0;
    for (int y = r.y + 20; y < r.y + 60; ++y)
        for (int x = r.x + 20; x < r.x + 200; ++x) light += host::red_of(after.at(x, y)) > 180;
    EXPECT_GT(light, 20);
    EXPECT_EQ(dialogs->translate(u"Cancel"), u"Abbrechen");
    EXPECT_EQ(save.edit().text(), u"tone");  // what the user typed stays
}

// The on-screen keyboard raised by a tap into the name box leaves the box and
// both buttons in sight on every screen: on the smallest ones the form takes
// its layout of the box and the buttons above the keyboard, and its own back
// once the keyboard goes down. A tap on OK while the keyboard is up (its
// press takes the focus from the box and lowers the keyboard) still clicks.
TEST_F(DialogsFixture, TheNameFormStaysAboveTheRaisedKeyboardOnEveryScreen) {
    const struct {
        host::Size screen;
        bool own_layout_fits;  // above the keyboard
    } screens[] = {
        {{240, 240}, false}, {{176, 220}, false}, {{800, 220}, false},
        {{240, 320}, true},  {{480, 640}, true},
    };
    for (const auto& s : screens) {
        const std::string where =
            std::to_string(s.screen.width) + "x" + std::to_string(s.screen.height);
        host::change_screen_size(s.screen);
        skinner::Properties skin(u"/skins/default.skin", s.screen, {0, 0});
        ASSERT_TRUE(skin.check_version(u"Tunelathe_1.1", s.screen)) << where;
        ASSERT_TRUE(app::load_language_by_name(skin, u"English"));
        app::FormSave save(main.get(), skin, u"The ringtone will be saved in \\Windows\\Rings",
                           u"Song_001", u"\\Windows\\Rings");
        skinner::Control* prompt = find_control(save, u"frmReport");
        ASSERT_NE(prompt, nullptr);
        const auto on_screen = [&](std::u16string_view name) {
            const host::Rect w = host::get_window_rect(save.window());
            const host::Rect r = find_control(save, name)->rect();
            return host::Rect(w.x + r.x, w.y + r.y, r.width, r.height);
        };
        host::Rect own;
        steps.post([&] {
            host::show_input_panel(false);
            host::pump_until_idle();
            own = host::get_window_rect(save.window());
            tap(save, u"edtName");
            ASSERT_TRUE(host::input_panel_up()) << where;
            shot("form_save_keyboard_" + where);
            const host::Rect keyboard = host::input_panel_rect();
            const host::Rect visible = host::visible_desktop_rect();
            const host::Rect window = host::get_window_rect(save.window());
            EXPECT_EQ(window.intersect(visible), window) << where;
            for (const char16_t* name : {u"edtName", u"btnOk", u"btnCancel"}) {
                const host::Rect r = on_screen(name);
                EXPECT_FALSE(r.empty()) << where << " " << host::utf16_to_utf8(name);
                EXPECT_TRUE(r.intersect(keyboard).empty())
                    << where << " " << host::utf16_to_utf8(name) << " under the keyboard";
                EXPECT_EQ(r.intersect(window), r) << where << " " << host::utf16_to_utf8(name);
            }
            EXPECT_EQ(prompt->is_visible(), s.own_layout_fits) << where;
            EXPECT_EQ(window == own, s.own_layout_fits && window.y == own.y) << where;
            // A key takes the focus to OK: the keyboard goes down, the layout comes back.
            automate("key Tab");
            EXPECT_FALSE(host::input_panel_up()) << where;
            EXPECT_EQ(host::get_window_rect(save.window()), own) << where;
            EXPECT_TRUE(prompt->is_visible()) << where;
            tap(save, u"edtName");
            ASSERT_TRUE(host::input_panel_up()) << where;
            automate("key End");
            automate("type x");
            // Pressed and released apart, as a hand does: the form is laid
            // out again between the two.
            const host::Rect ok = on_screen(u"btnOk");
            const std::string at =
                std::to_string(ok.x + ok.width / 2) + " " + std::to_string(ok.y + ok.height / 2);
            automate("press " + at);
            automate("release " + at);
            // A release that missed OK leaves the form open: Esc ends the test's form.
            if (save.result() != app::DialogResult::ok) automate("key Esc");
        });
        save.do_modal();
        EXPECT_EQ(save.result(), app::DialogResult::ok) << where;
        EXPECT_EQ(save.name(), u"Song_001x") << where;
    }
}
