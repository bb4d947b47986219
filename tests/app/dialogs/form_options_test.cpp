// The save options form: each choice steps through its values and wraps, OK
// keeps what was chosen, and every other way out gives back what it was given.
#include <gtest/gtest.h>

#include "app/dialogs/form_options.h"
#include "dialogs_fixture.h"
#include "skin/button/control_button.h"

namespace {

using dialogs_tests::DialogsFixture;
using dialogs_tests::find_control;
using Level = audio::SaveOptions::Level;

TEST(FormOptionsSteps, EachChoiceStepsThroughItsValuesAndWraps) {
    const struct {
        double from, to;
    } fades[] = {{0, 0.5}, {0.5, 1}, {1, 2}, {2, 3}, {3, 0}, {1.5, 0}, {-1, 0}};
    for (const auto& f : fades) EXPECT_EQ(app::FormOptions::next_fade(f.from), f.to) << f.from;
    EXPECT_EQ(app::FormOptions::next_level(Level::normal), Level::louder);
    EXPECT_EQ(app::FormOptions::next_level(Level::louder), Level::unchanged);
    EXPECT_EQ(app::FormOptions::next_level(Level::unchanged), Level::normal);
}

std::u16string caption(app::FormOptions& form, std::u16string_view name) {
    auto* button = dynamic_cast<skinner::ControlButton*>(find_control(form, name));
    return button ? button->text() : u"(none)";
}

// Taps on every choice, then OK, Cancel, Esc or a close: only OK keeps them.
TEST_F(DialogsFixture, OnlyOkKeepsTheChoices) {
    audio::SaveOptions given;
    given.fade_out_seconds = 3;  // steps on to Off
    audio::SaveOptions chosen = given;
    chosen.fade_in_seconds = 0.5;
    chosen.fade_out_seconds = 0;
    chosen.level = Level::louder;
    chosen.declick = false;
    chosen.info_frame = false;
    const struct {
        const char* end;
        bool kept;
    } cases[] = {{"ok", true}, {"cancel", false}, {"key Esc", false}, {"close", false}};
    for (const auto& c : cases) {
        app::FormOptions form(main.get(), *dialogs, given);
        EXPECT_EQ(caption(form, u"btnFadeOut"), u"Fade out: 3 s");
        steps.post([&] {
            host::pump_until_idle();
            for (const char16_t* name :
                 {u"btnFadeIn", u"btnFadeOut", u"btnLevel", u"btnDeclick", u"btnExactLength"})
                tap(form, name);
            host::pump_until_idle();
            EXPECT_EQ(caption(form, u"btnFadeIn"), u"Fade in: 0.5 s");
            EXPECT_EQ(caption(form, u"btnFadeOut"), u"Fade out: Off");
            EXPECT_EQ(caption(form, u"btnLevel"), u"Level: Louder");
            EXPECT_EQ(caption(form, u"btnDeclick"), u"De-click: Off");
            EXPECT_EQ(caption(form, u"btnExactLength"), u"Exact length: Off");
            const std::string end = c.end;
            if (end == "ok" || end == "cancel") {
                tap(form, end == "ok" ? u"btnOk" : u"btnCancel");
            } else if (end == "close") {
                form.close();
            } else {
                automate(c.end);
            }
        });
        const app::DialogResult result = form.exec();
        EXPECT_EQ(result == app::DialogResult::ok, c.kept) << c.end;
        EXPECT_EQ(form.options(), c.kept ? chosen : given) << c.end;
    }
}

// Enter presses the choice that has the focus (the fade in, at first), not OK.
TEST_F(DialogsFixture, EnterStepsTheFocusedChoice) {
    app::FormOptions form(main.get(), *dialogs, audio::SaveOptions{});
    steps.post([&] {
        host::pump_until_idle();
        automate("key Enter");
        automate("key Enter");
        host::pump_until_idle();
        EXPECT_EQ(caption(form, u"btnFadeIn"), u"Fade in: 1 s");
        tap(form, u"btnOk");
    });
    ASSERT_EQ(form.exec(), app::DialogResult::ok);
    EXPECT_EQ(form.options().fade_in_seconds, 1);
}

}  // namespace
