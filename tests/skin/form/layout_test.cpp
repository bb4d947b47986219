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

TEST(AnchoredLayout, PlacesByAnchorIncludingTheDegenerateDesigns) {
    const struct {
        Anchor anchor;
        int origin, size, design, p, s;
        Span expected;
    } cases[] = {
        // x 10, width 100, designed 240 wide, laid out 320 wide at 0.
        {BOTH_SIDE, 0, 320, 240, 10, 100, {10, 180}},
        {MAX_SIDE, 0, 320, 240, 10, 100, {90, 100}},
        {RATIO, 0, 320, 240, 10, 100, {13, 133}},
        {CENTER, 0, 320, 240, 10, 100, {30, 100}},
        {MIN_SIDE, 0, 320, 240, 10, 100, {10, 100}},
        // The origin shifts every anchor.
        {MAX_SIDE, 5, 320, 240, 10, 100, {95, 100}},
        {CENTER, 5, 320, 240, 10, 100, {35, 100}},
        // Design size 0: RATIO and CENTER place as MIN_SIDE.
        {RATIO, 7, 320, 0, 10, 100, {17, 100}},
        {CENTER, 7, 320, 0, 10, 100, {17, 100}},
        // A container laid out smaller than designed: BOTH_SIDE never goes negative.
        {BOTH_SIDE, 0, 100, 240, 10, 100, {10, 0}},
        {BOTH_SIDE, 0, 140, 240, 10, 100, {10, 0}},
        {BOTH_SIDE, 0, 141, 240, 10, 100, {10, 1}},
        // Truncation toward zero with a negative design position.
        {RATIO, 0, 320, 240, -10, 100, {-13, 133}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(anchored_span(c.anchor, c.origin, c.size, c.design, c.p, c.s), c.expected)
            << "anchor " << c.anchor << " size " << c.size << " design " << c.design;
}

TEST(AnchoredLayout, ReadsTheSkinTextsExactly) {
    EXPECT_EQ(anchor_from_text(u"BOTH_SIDE"), BOTH_SIDE);
    EXPECT_EQ(anchor_from_text(u"MAX_SIDE"), MAX_SIDE);
    EXPECT_EQ(anchor_from_text(u"RATIO"), RATIO);
    EXPECT_EQ(anchor_from_text(u"CENTER"), CENTER);
    EXPECT_EQ(anchor_from_text(u"center"), MIN_SIDE);
    EXPECT_EQ(anchor_from_text(u""), MIN_SIDE);
}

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

TEST(KeyMap, DeviceKeysBecomeEngineKeys) {
    const struct {
        int vk;
        KeyCode key;
    } cases[] = {
        {host::VK_BACK, KEY_BACKSPACE},
        {host::VK_TAB, KEY_TAB},
        {host::VK_RETURN, KEY_ENTER},
        {host::VK_SHIFT, KEY_SHIFT},
        {host::VK_CONTROL, KEY_CTRL},
        {host::VK_MENU, KEY_ALT},
        {host::VK_ESCAPE, KEY_ESC},
        {host::VK_SPACE, KEY_SPACE},
        {host::VK_PRIOR, KEY_PAGEUP},
        {host::VK_NEXT, KEY_PAGEDOWN},
        {host::VK_END, KEY_END},
        {host::VK_HOME, KEY_HOME},
        {host::VK_LEFT, KEY_LEFT},
        {host::VK_UP, KEY_UP},
        {host::VK_RIGHT, KEY_RIGHT},
        {host::VK_DOWN, KEY_DOWN},
        {host::VK_INSERT, KEY_INSERT},
        {host::VK_DELETE, KEY_DEL},
        {'0', KEY_0},
        {'9', KEY_9},
        {'A', KEY_A},
        {'Z', KEY_Z},
        {host::VK_APPS, KEY_CONTEXTMENU},
        {host::VK_F3, KEY_CALL_MAKE},
        {host::VK_F4, KEY_CALL_END},
        {host::VK_F1, KEY_NONE},
        {'a', KEY_NONE},
        {0xFFFF, KEY_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(key_from_virtual(c.vk), c.key) << c.vk;
}

TEST(CopyDataText, TakesWholeUnitsAndRefusesOtherTypes) {
    const char16_t text[] = u"hello";
    host::CopyData record{0, 10, text};
    EXPECT_EQ(copy_data_text(&record), u"hello");
    record.size = 9;  // an odd byte count: the half unit is dropped
    EXPECT_EQ(copy_data_text(&record), u"hell");
    record.size = 1;
    EXPECT_EQ(copy_data_text(&record), u"");
    record = {0, 4, nullptr};
    EXPECT_EQ(copy_data_text(&record), u"");
    EXPECT_EQ(copy_data_text(nullptr), u"");
    record = {1, 10, text};
    EXPECT_EQ(copy_data_text(&record), std::nullopt);
    // Unaligned bytes are fine.
    const unsigned char bytes[] = {0, 'o', 0, 'k', 0};
    record = {0, 4, bytes + 1};
    EXPECT_EQ(copy_data_text(&record), u"ok");
}

}  // namespace
}  // namespace skinner
