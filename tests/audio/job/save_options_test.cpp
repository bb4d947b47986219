/*
 * Tests the text forms of save options, their defaults and the one-line summary. Fade lengths,
 * levels and on/off switches must parse from text and reject anything outside their choices as
 * nullopt. Each value must also survive a round trip through its own text form. The summary is
 * built only from the words it is given, so a German set of words yields a German line.
 */
#include "audio/job/save_options.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveOptionsTest, TextsReadAsValuesAndBack) {
    struct Case {
        const char* text;
        std::optional<double> fade;
    } fades[] = {
        {"0", 0.0},         {"off", 0.0},         {"OFF", 0.0},           {"0.5", 0.5},
        {".5", 0.5},        {"1", 1.0},           {"1.0", 1.0},           {"2", 2.0},
        {"3", 3.0},         {"4", std::nullopt},  {"0.25", std::nullopt}, {"-1", std::nullopt},
        {"", std::nullopt}, {"1s", std::nullopt}, {"nan", std::nullopt}};
    // Only the listed fade choices parse: 0.25 and 4 are well-formed numbers yet are refused, and
    // off reads as 0 in any case.
    for (const Case& c : fades) EXPECT_EQ(audio::fade_from_text(c.text), c.fade) << c.text;
    // Every offered choice must come back unchanged from its own text.
    for (double choice : audio::kFadeChoices)
        EXPECT_EQ(audio::fade_from_text(audio::fade_text(choice)), choice);

    // Level names match without regard to case, as Louder shows.
    EXPECT_EQ(audio::level_from_text("Louder"), audio::SaveOptions::Level::louder);
    EXPECT_EQ(audio::level_from_text("unchanged"), audio::SaveOptions::Level::unchanged);
    EXPECT_EQ(audio::level_from_text("normal"), audio::SaveOptions::Level::normal);
    EXPECT_EQ(audio::level_from_text("loud"), std::nullopt);
    for (auto level : {audio::SaveOptions::Level::normal, audio::SaveOptions::Level::louder,
                       audio::SaveOptions::Level::unchanged})
        EXPECT_EQ(audio::level_from_text(audio::level_text(level)), level);

    EXPECT_EQ(audio::switch_from_text("1"), true);
    EXPECT_EQ(audio::switch_from_text("Off"), false);
    // Only the listed on and off texts count, so 2 is refused rather than read as true.
    EXPECT_EQ(audio::switch_from_text("2"), std::nullopt);
}

TEST(SaveOptionsTest, DefaultsTurnTheNewSafeguardsOnAndPlainIsTheOldFormat) {
    const audio::SaveOptions user;
    EXPECT_TRUE(user.declick);
    EXPECT_TRUE(user.info_frame);
    EXPECT_EQ(user.level, audio::SaveOptions::Level::normal);
    EXPECT_EQ(user.fade_in_seconds, 0);
    const audio::SaveOptions plain = audio::SaveOptions::plain();
    EXPECT_FALSE(plain.declick || plain.info_frame);
}

TEST(SaveOptionsTest, SummaryLineUsesTheGivenWords) {
    const audio::SaveOptionsWords de{
        u"Blende", u"s", u"Ohne Blende", u"Lauter", u"Pegel unverändert", u","};
    // Equal fades print once, and differing ones print as in / out even when one is 0. No fades
    // give the no-fade words alone. The normal level adds nothing, while louder and unchanged
    // follow after a comma, and 0.5 shows as 0,5 with these words.
    struct Case {
        double in, out;
        audio::SaveOptions::Level level;
        std::u16string line;
    } cases[] = {
        {0, 0, audio::SaveOptions::Level::normal, u"Ohne Blende"},
        {1, 2, audio::SaveOptions::Level::louder, u"Blende 1 s / 2 s, Lauter"},
        {2, 2, audio::SaveOptions::Level::normal, u"Blende 2 s"},
        {0.5, 0, audio::SaveOptions::Level::unchanged, u"Blende 0,5 s / 0 s, Pegel unverändert"},
    };
    for (const Case& c : cases) {
        audio::SaveOptions o;
        o.fade_in_seconds = c.in;
        o.fade_out_seconds = c.out;
        o.level = c.level;
        EXPECT_EQ(audio::save_options_summary(o, de), c.line);
    }
}

}  // namespace
