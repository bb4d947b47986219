// The pure rules: anchored layout, window placement, the key map and the
// copy-data text of another process.
#include <gtest/gtest.h>

#include "host/display/virtual_keys.h"
#include "skin/form/anchored_layout.h"
#include "skin/form/copy_data_text.h"
#include "skin/form/key_map.h"
#include "skin/form/window_placement.h"

namespace skinner {
namespace {

// Traced at design 240, size 320, position 10, width 100: ratio gives 10*320/240 = 13 and
// 100*320/240 = 133 (truncated). both_side keeps 10 and widens by 80 to 180, and max_side moves by
// 80 to 90. When shrinking to 140, both_side's width 100-100 is 0, and 100-140 clamps to 0; at 141
// it is 1. Ratio with -10 gives -13.33, truncated to -13 rather than floored to -14.
TEST(AnchoredLayout, PlacesByAnchorIncludingTheDegenerateDesigns) {
    const struct {
        Anchor anchor;
        int origin, size, design, p, s;
        Span expected;
    } cases[] = {
        // x 10, width 100, designed 240 wide, laid out 320 wide at 0.
        {both_side, 0, 320, 240, 10, 100, {10, 180}},
        {max_side, 0, 320, 240, 10, 100, {90, 100}},
        {ratio, 0, 320, 240, 10, 100, {13, 133}},
        {center, 0, 320, 240, 10, 100, {30, 100}},
        {min_side, 0, 320, 240, 10, 100, {10, 100}},
        // The origin shifts every anchor.
        {max_side, 5, 320, 240, 10, 100, {95, 100}},
        {center, 5, 320, 240, 10, 100, {35, 100}},
        // Design size 0: ratio and center place as min_side.
        {ratio, 7, 320, 0, 10, 100, {17, 100}},
        {center, 7, 320, 0, 10, 100, {17, 100}},
        // A container laid out smaller than designed: both_side never goes negative.
        {both_side, 0, 100, 240, 10, 100, {10, 0}},
        {both_side, 0, 140, 240, 10, 100, {10, 0}},
        {both_side, 0, 141, 240, 10, 100, {10, 1}},
        // Truncation toward zero with a negative design position.
        {ratio, 0, 320, 240, -10, 100, {-13, 133}},
    };
    // The streamed message names the failing case, since the table rows are otherwise
    // indistinguishable in the output.
    for (const auto& c : cases)
        EXPECT_EQ(anchored_span(c.anchor, c.origin, c.size, c.design, c.p, c.s), c.expected)
            << "anchor " << c.anchor << " size " << c.size << " design " << c.design;
}

// Matching is exact and case-sensitive: lower-case or empty text does not fail but falls back to
// min_side.
TEST(AnchoredLayout, ReadsTheSkinTextsExactly) {
    EXPECT_EQ(anchor_from_text(u"BOTH_SIDE"), both_side);
    EXPECT_EQ(anchor_from_text(u"MAX_SIDE"), max_side);
    EXPECT_EQ(anchor_from_text(u"RATIO"), ratio);
    EXPECT_EQ(anchor_from_text(u"CENTER"), center);
    EXPECT_EQ(anchor_from_text(u"center"), min_side);
    EXPECT_EQ(anchor_from_text(u""), min_side);
}

// With size 200 in the work area 52..588 (length 536), start 1 centres at 52 + (536-200)/2 = 220
// and start 5 ends flush at 52 + 336. Start 2 centres on the owner span, which is 200 long here,
// so it gives 100. Start 0 takes the fourth field as the position. Start 6 and the unlisted 9
// return the second field unchanged.
TEST(WindowPlacement, EachStartPosition) {
    // Work area 0..480 from 52 (height 536); the owner at 100..300.
    const auto place = [](int start) {
        return place_axis({start, {7, 300}, 200, 11, {52, 536}, {100, 200}});
    };
    EXPECT_EQ(place(0), (Span{11, 200}));
    EXPECT_EQ(place(1), (Span{52 + 168, 200}));
    EXPECT_EQ(place(2), (Span{100, 200}));
    EXPECT_EQ(place(3), (Span{52, 536}));
    EXPECT_EQ(place(4), (Span{52, 200}));
    EXPECT_EQ(place(5), (Span{52 + 336, 200}));
    EXPECT_EQ(place(6), (Span{7, 300}));
    EXPECT_EQ(place(9), (Span{7, 300}));
    // Larger than the work area: 3 keeps the minimum.
    EXPECT_EQ(place_axis({3, {0, 0}, 700, 0, {52, 536}, {52, 536}}), (Span{52, 700}));
}

// Only the listed codes map: F1, the lower-case 'a' code and 0xFFFF all give key_none, so letters
// come only from the upper-case virtual codes.
TEST(KeyMap, DeviceKeysBecomeEngineKeys) {
    const struct {
        int vk;
        platform::KeyCode key;
    } cases[] = {
        {host::VK_BACK, platform::key_backspace},
        {host::VK_TAB, platform::key_tab},
        {host::VK_RETURN, platform::key_enter},
        {host::VK_SHIFT, platform::key_shift},
        {host::VK_CONTROL, platform::key_ctrl},
        {host::VK_MENU, platform::key_alt},
        {host::VK_ESCAPE, platform::key_esc},
        {host::VK_SPACE, platform::key_space},
        {host::VK_PRIOR, platform::key_pageup},
        {host::VK_NEXT, platform::key_pagedown},
        {host::VK_END, platform::key_end},
        {host::VK_HOME, platform::key_home},
        {host::VK_LEFT, platform::key_left},
        {host::VK_UP, platform::key_up},
        {host::VK_RIGHT, platform::key_right},
        {host::VK_DOWN, platform::key_down},
        {host::VK_INSERT, platform::key_insert},
        {host::VK_DELETE, platform::key_del},
        {'0', platform::key_0},
        {'9', platform::key_9},
        {'A', platform::key_a},
        {'Z', platform::key_z},
        {host::VK_APPS, platform::key_contextmenu},
        {host::VK_F3, platform::key_call_make},
        {host::VK_F4, platform::key_call_end},
        {host::VK_F1, platform::key_none},
        {'a', platform::key_none},
        {0xFFFF, platform::key_none},
    };
    for (const auto& c : cases) EXPECT_EQ(key_from_virtual(c.vk), c.key) << c.vk;
}

// The record holds a type, a byte count and a data pointer. Type 0 is text, and type 1 gives
// nullopt rather than empty text. A byte count of 10 covers five UTF-16 units, 9 rounds down to
// four, and 1 to none.
TEST(CopyDataText, TakesWholeUnitsAndRefusesOtherTypes) {
    const char16_t text[] = u"hello";
    host::CopyData record{0, 10, text};
    EXPECT_EQ(copy_data_text(&record), u"hello");
    record.size = 9;  // an odd byte count: the half unit is dropped
    EXPECT_EQ(copy_data_text(&record), u"hell");
    record.size = 1;
    EXPECT_EQ(copy_data_text(&record), u"");
    // A null data pointer or a null record gives empty text, not nullopt.
    record = {0, 4, nullptr};
    EXPECT_EQ(copy_data_text(&record), u"");
    EXPECT_EQ(copy_data_text(nullptr), u"");
    record = {1, 10, text};
    EXPECT_EQ(copy_data_text(&record), std::nullopt);
    // Unaligned bytes are fine.
    const unsigned char bytes[] = {0, 'o', 0, 'k', 0};
    // Starting one byte in, the bytes are 'o',0,'k',0, which read as little-endian UTF-16 units
    // spell "ok". The read must not require char16_t alignment.
    record = {0, 4, bytes + 1};
    EXPECT_EQ(copy_data_text(&record), u"ok");
}

}  // namespace
}  // namespace skinner
