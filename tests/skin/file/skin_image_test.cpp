/*
 * Checks SkinImage, a reader over one byte block. The tests build a block either by hand, writing
 * 16- and 32-bit values low byte first, or by compiling JSON with compile_skin. Names are found
 * through find_node, which walks binary trees ordered by compare_names; typed records hang off
 * each node. The robustness test patches single offsets in a compiled block and requires every
 * query and walk to stay inside the block and to finish.
 */
#include "skin/file/skin_image.h"

#include <gtest/gtest.h>

#include <chrono>

#include "host/core/text.h"
#include "skin/test_skins.h"

namespace {

using skin_tests::compile_skin;
using skinner::SkinImage;
namespace fmt = skinner::format;

// Writes low byte first, so put32 is two put16 calls, low half first.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, static_cast<std::uint16_t>(v));
    put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A block of header_size zero bytes with the four magic units at the start: the tag is empty and
// there are no forms, so the form root is 0.
std::vector<std::uint8_t> bare_header() {
    std::vector<std::uint8_t> b(fmt::header_size, 0);
    for (std::size_t i = 0; i < 4; ++i) put16(b, 2 * i, fmt::magic[i]);
    return b;
}

TEST(SkinImageHeader, ValidityFollowsSizeMagicAndFixedTextFields) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&);
        bool valid;
    } cases[] = {
        {"540 bytes, no forms", [](std::vector<std::uint8_t>&) {}, true},
        {"539 bytes", [](std::vector<std::uint8_t>& b) { b.pop_back(); }, false},
        {"wrong magic", [](std::vector<std::uint8_t>& b) { b[0] ^= 1; }, false},
        {"31-character tag",
         [](std::vector<std::uint8_t>& b) {
             // As these cases use it, the tag is a field of 16-bit units starting at byte 8; 31
             // units still leave room for the NUL, while 32 do not and make the header invalid.
             for (int i = 0; i < 31; ++i) put16(b, 8 + 2 * i, u'v');
         },
         true},
        {"32-character tag",
         [](std::vector<std::uint8_t>& b) {
             for (int i = 0; i < 32; ++i) put16(b, 8 + 2 * i, u'v');
         },
         false},
        {"unit after the tag's NUL",
         [](std::vector<std::uint8_t>& b) {
             put16(b, 8, u'a');
             // 'a', then the NUL at byte 10, then 'b': a unit after the terminating NUL also makes
             // the header invalid.
             put16(b, 12, u'b');
         },
         false},
        {"32 device letters",
         [](std::vector<std::uint8_t>& b) {
             for (int i = 0; i < 32; ++i) put16(b, 476 + 2 * i, u'P');
         },
         false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = bare_header();
        c.damage(bytes);
        const SkinImage image(bytes);
        EXPECT_EQ(image.valid(), c.valid) << c.what;
        if (image.valid()) {
            // A root of 0 is an empty tree, and find_node on it returns 0.
            EXPECT_EQ(image.form_root(), 0u);
            EXPECT_EQ(image.find_node(image.form_root(), u"FormMain"), 0u);
        }
    }
}

TEST(SkinImageQueries, HeaderNameListAndRecordsReadBack) {
    const SkinImage image(compile_skin(R"({
        "version": "Tunelathe_1.1", "devices": "PS", "resolutions": [[240, 320], [320, 240]],
        "pictures": ["bg", "sub/buttons"], "fonts": ["12 1 0 0 Tahoma"],
        "forms": {"FormMain": {"properties": {
            "SizeNoButtons": [240, 200], "Size": [240, -320], "Fullscreen": 1, "Title": "Hello",
            "Ink": {"color": "#102030"}, "Font": {"font": 0},
            "Background": {"picture": "sub/buttons", "corners": [[1, 2], [3, 4], [5, 6], [7, 8]], "stretch": true}},
          "controls": {"b": {"class": "Auto.Button"}, "a": {"class": "Auto.Label"}}}}
    })"));
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image.version_tag(), u"Tunelathe_1.1");
    EXPECT_EQ(image.device_letters(), u"PS");
    EXPECT_EQ(image.design_resolution(1), (host::Point{320, 240}));
    // Index 1 is the second resolution pair; index 2 is beyond the list and gives {0, 0}.
    EXPECT_EQ(image.design_resolution(2), (host::Point{0, 0}));
    std::vector<std::u16string> pictures, fonts;
    ASSERT_TRUE(image.read_name_list(pictures, fonts));
    EXPECT_EQ(pictures, (std::vector<std::u16string>{u"bg", u"sub/buttons"}));
    EXPECT_EQ(fonts, (std::vector<std::u16string>{u"12 1 0 0 Tahoma"}));

    const std::uint32_t form = image.find_node(image.form_root(), u"FormMain");
    ASSERT_NE(form, 0u);
    // "Size" is a prefix of "SizeNoButtons", so it sorts first; both are found.
    EXPECT_EQ(image.point(form, u"Size"), (host::Point{240, -320}));
    EXPECT_EQ(image.point(form, u"SizeNoButtons"), (host::Point{240, 200}));
    // Lookup matches whole names only, so the prefix "Siz" finds nothing.
    EXPECT_EQ(image.point(form, u"Siz"), std::nullopt);
    EXPECT_EQ(image.integer(form, u"Fullscreen"), 1);
    // Records of each kind are looked up separately, so asking for an integer under a point's name
    // gives nothing.
    EXPECT_EQ(image.integer(form, u"Size"), std::nullopt);  // other kind
    EXPECT_EQ(image.string(form, u"Title"), u"Hello");
    EXPECT_EQ(image.color(form, u"Ink"), (skinner::ColorBytes{0x10, 0x20, 0x30, 0}));
    EXPECT_EQ(image.font_index(form, u"Font"), 0u);
    const auto picture = image.picture(form, u"Background");
    ASSERT_TRUE(picture);
    // Picture index 1 refers to "sub/buttons", the second name in the pictures list.
    EXPECT_EQ(picture->picture, 1);
    EXPECT_TRUE(picture->stretch);
    EXPECT_EQ(picture->corners[3], (host::Point{7, 8}));

    // The control list keeps skin order; the control tree finds both.
    ASSERT_EQ(image.control_count(form), 2u);
    EXPECT_EQ(image.control(form, 0)->name, u"b");
    EXPECT_EQ(image.control(form, 1)->class_name, u"Auto.Label");
    EXPECT_NE(image.find_node(image.control_root(form), u"a"), 0u);
    // An index equal to the control count is out of range and gives nullopt.
    EXPECT_EQ(image.control(form, 2), std::nullopt);
}

TEST(SkinImageQueries, BalancedTreesAndSortedArraysFindEveryName) {
    std::string forms, properties;
    for (int i = 0; i < 100; ++i) {
        // Because 37 and 100 share no factor, i * 37 % 100 visits every number from 0 to 99 once,
        // so the forms are written in scrambled order.
        forms += (i ? ", " : "") + std::string("\"Form") + std::to_string(i * 37 % 100) + "\": {}";
        properties +=
            (i ? ", " : "") + std::string("\"P") + std::to_string(i) + "\": " + std::to_string(i);
    }
    const SkinImage image(compile_skin("{\"forms\": {" + forms + ", \"Z\": {\"properties\": {" +
                                       properties + "}}}}"));
    int deepest = 0;
    for (int i = 0; i < 100; ++i) {
        const std::u16string name = u"Form" + host::utf8_to_utf16(std::to_string(i));
        EXPECT_NE(image.find_node(image.form_root(), name), 0u) << i;
        int depth = 0;
        // This repeats find_node's descent by hand: it goes left when the name sorts before the
        // node's name, otherwise right, and counts the steps taken.
        for (std::uint32_t n = image.form_root(); n && image.node_name(n) != name; ++depth)
            n = image.u32(n + (skinner::compare_names(name, image.node_name(n)) < 0
                                   ? fmt::left_at
                                   : fmt::right_at));
        deepest = std::max(deepest, depth);
    }
    // A balanced tree keeps the deepest path within this bound, while a chain built from 101 names
    // could reach 100 steps.
    EXPECT_LE(deepest, 7);  // 101 nodes, balanced
    const std::uint32_t z = image.find_node(image.form_root(), u"Z");
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(image.integer(z, u"P" + host::utf8_to_utf16(std::to_string(i))), i);
    // Only Form0 to Form99 exist, so Form100 is not found.
    EXPECT_EQ(image.find_node(image.form_root(), u"Form100"), 0u);
}

// Damaged and hostile images: every read stays inside the block, every walk ends.
TEST(SkinImageRobustness, DamagedOffsetsYieldNothing) {
    std::vector<std::uint8_t> base = compile_skin(R"({"forms": {"A": {"properties": {"X": 1},
        "controls": {"c": {"class": "Auto.Button"}}}, "B": {}, "C": {}}})");
    const SkinImage good(base);
    const std::uint32_t root = good.form_root();
    const std::uint32_t a = good.find_node(root, u"A");
    ASSERT_NE(a, 0u);

    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    } cases[] = {
        {"left child back to the root", root + fmt::left_at, root},
        {"right child back to the root", root + fmt::right_at, root},
        {"node beyond the image", fmt::form_root_at, 0xFFFFFFF0u},
        {"node name beyond the image", root + fmt::node_name_at, 0x7FFFFFFF},
        {"array end beyond the image", a + fmt::array_at(fmt::RecordKind::integer) + 4,
         0xFFFFFFFFu},
        {"array end before its begin", a + fmt::array_at(fmt::RecordKind::integer) + 4, 4},
        {"control count beyond the image", a + fmt::control_count_at, 0x40000000},
        {"name list count beyond the image", fmt::font_count_at, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = base;
        // Each case patches one 32-bit value into a fresh copy of the good block.
        put32(bytes, c.at, c.value);
        const SkinImage image(bytes);
        const auto start = std::chrono::steady_clock::now();
        int visits = 0;
        // Counting visits catches a walk that repeats nodes through a cycle.
        image.visit_preorder(image.form_root(), [&](std::uint32_t) { ++visits; });
        EXPECT_LE(visits, 4) << c.what;
        image.find_node(image.form_root(), u"Missing");
        const std::uint32_t form = image.find_node(image.form_root(), u"A");
        image.integer(form, u"X");
        for (std::uint32_t i = 0; i < image.control_count(form); ++i) image.control(form, i);
        std::vector<std::u16string> pictures, fonts;
        image.read_name_list(pictures, fonts);
        // The time limit catches loops that never reach the visit callback.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
    }
    // A record array whose end runs past the image yields the default.
    std::vector<std::uint8_t> bytes = base;
    put32(bytes, a + fmt::array_at(fmt::RecordKind::integer) + 4, 0xFFFFFFFFu);
    // Reading X with an array end past the block gives nullopt rather than a value read from
    // outside the block.
    EXPECT_EQ(SkinImage(bytes).integer(a, u"X"), std::nullopt);
    // A text without its NUL inside the image is no text.
    bytes = base;
    // Two non-zero bytes are appended with no NUL after them.
    bytes.resize(bytes.size() + 2, 0x41);
    // Offset size - 2 is the appended unit; the text would have to run past the end of the block,
    // so none is returned.
    EXPECT_EQ(SkinImage(bytes).text(bytes.size() - 2), std::nullopt);
}

}  // namespace
