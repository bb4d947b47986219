/*
 * Table test of parse_font_spec: a size and three flags are read in order, each until a field is
 * not a number, and the rest is the face name. Leading signs, tabs and repeated spaces are
 * accepted. The face keeps its inner and trailing spaces, and the size is clamped to ±32767.
 */
#include "skin/file/font_spec.h"

#include <gtest/gtest.h>

namespace {

using skinner::FontSpec;
using skinner::parse_font_spec;

TEST(FontSpec, FieldsReadUntilTheFirstThatIsNoNumber) {
    struct Case {
        std::u16string spec;
        FontSpec expected;
    } cases[] = {
        {u"12 1 0 0 Tahoma", {12, true, false, false, u"Tahoma"}},
        {u"14 0 1 0 Courier New", {14, false, true, false, u"Courier New"}},
        {u"  +9\t-1 0 2   Two  Words ", {9, true, false, true, u"Two  Words "}},
        {u"Tahoma 12", {0, false, false, false, u"Tahoma"}},
        {u"", {0, false, false, false, u"Tahoma"}},
        {u"16 1 x 1 Arial", {16, true, false, false, u"Tahoma"}},
        {u"10 0 0 0", {10, false, false, false, u"Tahoma"}},
        {u"- 1 1 1 A", {0, false, false, false, u"Tahoma"}},
        {u"99999999999999999999 0 0 0 Big", {32767, false, false, false, u"Big"}},
        {u"-99999999999 0 0 0 Neg", {-32767, false, false, false, u"Neg"}},
    };
    // When any field is not a number, as "x" in "16 1 x 1 Arial" is, reading stops there: the
    // flags after it stay false and the face falls back to "Tahoma".
    for (const Case& c : cases)
        EXPECT_EQ(parse_font_spec(c.spec), c.expected) << std::string(c.spec.begin(), c.spec.end());
}

}  // namespace
