/*
 * Checks the tunelathe-cut text parsers without running the tool. parse_time is tried on accepted
 * and refused time texts, and format_seconds on a few values. parse_options is tried on command
 * lines that must pass or fail with a given message prefix. The fields it fills are checked too,
 * including the save options.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tools/tunelathe_cut/cut_options.h"
#include "tools/tunelathe_cut/time_text.h"

namespace {

TEST(CutTimes, SecondsOrMinutesAndSeconds) {
    struct Case {
        const char* text;
        // A negative value marks a text parse_time must refuse. Worked case: 1:02:03.5 is 1 × 3600
        // + 2 × 60 + 3.5 = 3723.5, while a seconds field of 60, as in 1:60, is refused.
        double seconds;  // < 0: refused
    } cases[] = {
        {"12.5", 12.5}, {"0", 0},        {"1:02.5", 62.5}, {"1:02:03.5", 3723.5},
        {"90", 90},     {".5", 0.5},     {"0:59.9", 59.9}, {"1:60", -1},
        {"-1", -1},     {"", -1},        {"1:", -1},       {":5", -1},
        {"1.5:00", -1}, {"1:2:3:4", -1}, {"1e3", -1},      {"nan", -1},
        {"12 ", -1},    {"1..2", -1},
    };
    for (const Case& c : cases) {
        auto t = cut::parse_time(c.text);
        if (c.seconds < 0) {
            EXPECT_FALSE(t.has_value()) << c.text;
        } else {
            ASSERT_TRUE(t.has_value()) << c.text;
            EXPECT_DOUBLE_EQ(*t, c.seconds) << c.text;
        }
    }
    // Whole seconds keep one decimal (90 gives 90.0 s), and more digits appear only when the value
    // needs them, as with 0.125.
    EXPECT_EQ(cut::format_seconds(90), "90.0 s");
    EXPECT_EQ(cut::format_seconds(0.125), "0.125 s");
    EXPECT_EQ(cut::format_seconds(12.5), "12.5 s");
}

TEST(CutOptions, CommandLines) {
    struct Case {
        std::vector<std::string> args;
        // An empty string means the line must be accepted; otherwise the error must begin with
        // this text.
        const char* error;  // empty: accepted
    } cases[] = {
        {{"in.wav", "--start", "1", "--end", "2"}, ""},
        {{"--start=1", "-e", "0:02", "in.wav", "-o", "x.mp3", "-q"}, ""},
        {{"--help"}, ""},
        {{"in.wav", "--end", "2"}, "no --start given"},
        {{"in.wav", "--start", "1"}, "no --end given"},
        {{"--start", "1", "--end", "2"}, "no INPUT file given"},
        {{"a.wav", "b.wav", "-s", "1", "-e", "2"}, "more than one INPUT file given"},
        {{"in.wav", "-s", "1", "-e"}, "-e needs a TIME"},
        {{"in.wav", "-s", "x", "-e", "2"}, "bad value for -s: 'x'"},
        {{"in.wav", "--loud", "-s", "1", "-e", "2"}, "unknown option --loud"},
        {{"in.wav", "--quiet=yes", "-s", "1", "-e", "2"}, "--quiet takes no value"},
        {{"-s", "1", "-e", "2", "--", "-odd.wav"}, ""},
        {{"in.wav", "-s", "1", "-e", "2", "--fade-in", "0.5", "--fade-out=3", "--level", "louder"},
         ""},
        {{"in.wav", "-s", "1", "-e", "2", "--fade-in", "4"}, "bad value for --fade-in: '4'"},
        {{"in.wav", "-s", "1", "-e", "2", "-L", "loud"}, "bad value for -L: 'loud'"},
        {{"in.wav", "-s", "1", "-e", "2", "--no-info-frame=1"}, "--no-info-frame takes no value"},
        {{"--", "-odd.wav", "-s", "1", "-e", "2"}, "more than one INPUT file given"},
    };
    // Each case gets fresh options. The cases with -- show that every word after it is taken as
    // INPUT, so -s 1 -e 2 placed after it count as extra files.
    for (const Case& c : cases) {
        cut::CutOptions options;
        std::string error;
        const bool ok = cut::parse_options(c.args, options, error);
        // *c.error == 0 tests for an empty expected message, so a case must succeed exactly when
        // no message is given.
        EXPECT_EQ(ok, *c.error == 0) << c.args[0] << ": " << error;
        if (!ok) {
            // rfind from position 0 can only match at the start, so this checks a prefix and
            // leaves the rest of the message free.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    cut::CutOptions options;
    std::string error;
    // Options may come before or after the input and in both --name=value and separate-word forms;
    // the parsed values are checked below, not just acceptance.
    ASSERT_TRUE(cut::parse_options({"--start=1", "-e", "0:02", "in.wav", "-o", "x.mp3", "-q"},
                                   options, error));
    EXPECT_EQ(options.input, "in.wav");
    EXPECT_EQ(*options.start, 1);
    EXPECT_EQ(*options.end, 2);
    EXPECT_EQ(options.output, "x.mp3");
    EXPECT_TRUE(options.quiet);
}

TEST(CutOptions, SaveOptionsDefaultToTheUsersAndFollowTheSwitches) {
    cut::CutOptions options;
    std::string error;
    ASSERT_TRUE(cut::parse_options({"in.wav", "-s", "1", "-e", "2"}, options, error));
    // With no save switches the options must equal a default-constructed SaveOptions.
    EXPECT_EQ(options.save, audio::SaveOptions{}) << "de-click ramps and the Info frame on";
    // -I and -O set the fade lengths in seconds, -L sets the level, and the two --no- switches
    // turn de-click and the Info frame off.
    ASSERT_TRUE(cut::parse_options({"in.wav", "-s", "1", "-e", "2", "-I", "1", "-O", "2", "-L",
                                    "unchanged", "--no-declick", "--no-info-frame"},
                                   options, error));
    EXPECT_EQ(options.save.fade_in_seconds, 1);
    EXPECT_EQ(options.save.fade_out_seconds, 2);
    EXPECT_EQ(options.save.level, audio::SaveOptions::Level::unchanged);
    EXPECT_FALSE(options.save.declick);
    EXPECT_FALSE(options.save.info_frame);
}

}  // namespace
