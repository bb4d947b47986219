#include "app/waveform/song_times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/core/text.h"

namespace app {
namespace {

std::string utf8(const std::u16string& text) {
    return host::utf16_to_utf8(text);
}

TEST(SongTimes, ClockTextToATenthWithTheLanguagesPoint) {
    struct Case {
        double seconds;
        const char16_t* point;
        const char* text;
    };
    const Case cases[] = {
        {0, u".", "0:00.0"},
        {62.5, u".", "1:02.5"},
        {62.5, u",", "1:02,5"},
        {59.96, u".", "1:00.0"},  // rounds up across the minute
        {599.94, u".", "9:59.9"},
        {3599.9, u".", "59:59.9"},
        {3599.96, u".", "1:00:00.0"},  // an hour and on: hours, minutes, seconds
        {3723.4, u",", "1:02:03,4"},
        {5 * 3600 + 0.05, u".", "5:00:00.1"},
        {-3, u".", "0:00.0"},  // before the start counts as the start
        {std::numeric_limits<double>::quiet_NaN(), u".", "0:00.0"},
        {std::numeric_limits<double>::infinity(), u".", "0:00.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(app::clock_text(c.seconds, c.point)), c.text) << c.seconds;
}

TEST(SongTimes, PositionFragmentAndSongLines) {
    EXPECT_EQ(utf8(app::position_text(62.5, 225, u",")), "1:02,5 / 3:45,0");
    EXPECT_EQ(utf8(app::position_text(4000, 7384.2, u".")), "1:06:40.0 / 2:03:04.2");
    struct Case {
        const char16_t* pattern;
        double start, end;
        const char* text;
    };
    const Case cases[] = {
        {u"%s\u2013%s (%s)", 12.5, 42.5, "0:12,5\u20130:42,5 (30,0 с)"},
        // The length is the difference of the bounds as shown, so the three agree.
        {u"%s\u2013%s (%s)", 1.54, 3.06, "0:01,5\u20130:03,1 (1,6 с)"},
        {u"%s\u2013%s (%s)", 10, 5, "0:10,0\u20130:05,0 (0,0 с)"},
        // A pattern that lacks places still shows every figure.
        {u"From %s", 12.5, 42.5, "From 0:12,5 0:42,5 30,0 с"},
        {u"", 0, 1, "0:00,0 0:01,0 1,0 с"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(app::fragment_text(c.pattern, c.start, c.end, u",", u"\u0441")), c.text)
            << utf8(c.pattern);
    EXPECT_EQ(utf8(app::song_text(u"Serenade", u"")), "Serenade");
    EXPECT_EQ(utf8(app::song_text(u"Serenade", u"Orchestra")), "Serenade \u2014 Orchestra");
}

}  // namespace
}  // namespace app
