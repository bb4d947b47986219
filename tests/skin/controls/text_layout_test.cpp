#include "skin/controls/text_layout.h"

#include <gtest/gtest.h>

namespace skinner {
namespace {

using Lines = std::vector<std::u16string>;

// Every character one pixel wide, every line ten high: widths count characters.
host::Size by_characters(std::u16string_view text) {
    return {static_cast<std::int32_t>(text.size()), 10};
}

Lines wrapped(std::u16string_view text, std::int32_t width) {
    return lay_out_text(text, true, width, by_characters);
}

TEST(TextLayout, WithoutWrapTheWholeTextIsOneLine) {
    EXPECT_EQ(lay_out_text(u"a\nb", false, 1, by_characters), Lines{u"a\nb"});
    EXPECT_EQ(lay_out_text(u"Hello\\nWorld", false, 1, by_characters), Lines{u"Hello\\nWorld"});
}

TEST(TextLayout, WrapCases) {
    struct Case {
        std::u16string_view text;
        std::int32_t width;
        Lines lines;
    };
    const Case cases[] = {
        {u"a\nb", 100, {u"a", u"b"}},
        {u"Hello\\nWorld", 100, {u"Hello", u"World"}},
        {u"aaa bbb ccc", 7, {u"aaa bbb", u"ccc"}},
        // A word wider than the box stays whole: there is no earlier break.
        {u"Unbreakable", 4, {u"Unbreakable"}},
        {u"", 10, {u""}},
        // A marker at the very end: the scan stops there, an empty line follows.
        {u"Hello\\n", 100, {u"Hello", u""}},
        {u"\\n", 100, {u"", u""}},
        // A lone backslash at the end is text.
        {u"ab\\", 100, {u"ab\\"}},
        {u"aaa bbb\nccc", 3, {u"aaa", u"bbb", u"ccc"}},
        {u"one two\u200Bthree", 8, {u"one two", u"three"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapped(c.text, c.width), c.lines) << std::string(c.text.begin(), c.text.end());
    }
}

// An overflow break at a marker must not lose the text between the break and
// the marker: "bbb" used to vanish.
TEST(TextLayout, OverflowBreakAtAMarkerKeepsTheRest) {
    EXPECT_EQ(wrapped(u"aaa bbb\\nccc", 3), (Lines{u"aaa", u"bbb", u"ccc"}));
    EXPECT_EQ(wrapped(u"aa bb cc\\ndd", 5), (Lines{u"aa bb", u"cc", u"dd"}));
}

}  // namespace
}  // namespace skinner
