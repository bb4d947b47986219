#include <gtest/gtest.h>

#include "host/core/text.h"

using host::ansi_to_wide;

TEST(Text, AnsiCodePageIsUtf8WithWindows1252Fallback) {
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"plain", u"plain"},
        {"caf\xC3\xA9", u"caf\u00e9"},        // UTF-8
        {"caf\xE9", u"caf\u00e9"},            // Latin-1 byte, not UTF-8
        {"\x80 \x9F", u"\u20ac \u0178"},      // Windows-1252 specials
        {"\xC3", u"\u00c3"},                  // truncated sequence
        {"\xE2\x82\xAC", u"\u20ac"},          // three-byte UTF-8
        {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},  // four bytes become a surrogate pair
        {"\xC0\x80", u"\u00c0\u20ac"},        // overlong form is not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(ansi_to_wide(c.in), c.out) << c.in;
}

TEST(Text, Utf16RoundTrip) {
    const std::u16string s = u"Tune \u00e9\u20ac\U0001F3B5";
    EXPECT_EQ(host::utf8_to_utf16(host::utf16_to_utf8(s)), s);
    EXPECT_EQ(host::utf16_to_utf8(u"\xD800x"), "\xEF\xBF\xBDx");
}
