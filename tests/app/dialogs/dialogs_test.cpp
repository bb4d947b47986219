#include <gtest/gtest.h>

#include <functional>

#include "app/dialogs/form_report.h"
#include "app/dialogs/form_save.h"
#include "app/dialogs/form_yes_no.h"
#include "dialogs_fixture.h"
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
