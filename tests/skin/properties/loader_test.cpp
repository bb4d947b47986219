/*
 * Tests how loading a compiled skin fills the Properties implementation. It covers the record-size
 * lines written to the log, the pictures and fonts named in the skin's lists, and what a missing
 * picture does to validity. It also checks that a plain file and a stored archive holding the same
 * files load to the same state. Skins and bitmaps are written into the fixture's isolated home
 * before each load.
 */
#include <gtest/gtest.h>

#include "skin/file/skin_image_reader.h"
#include "skin_fixture.h"

namespace {

using skin_tests::SkinFixture;

// The test reads the first font spec as height 14, bold false, italic true and face Two Words, so
// a face may hold spaces; Tahoma begins with a letter and is taken whole as the face, with height
// 0.
const char* const kTwoPictures = R"({"version": "Tunelathe_1.1", "resolutions": [[240, 320]],
    "pictures": ["first", "second"], "fonts": ["14 0 1 0 Two Words", "Tahoma"],
    "forms": {"FormMain": {"properties": {"Font": {"font": 0}, "Other": {"font": 1}}}}})";

class LoaderTest : public SkinFixture {};

// Each of the five record types logs its sizeof beside its Size constant, and each pair must
// match.
TEST_F(LoaderTest, EveryLoadLogsTheTenRecordSizes) {
    load("{}");
    EXPECT_NE(
        log_text().find(
            "sizeof(IntegerNode)=8\nIntegerNode::Size=8\nsizeof(PointNode)=6\nPointNode::Size=6\n"
            "sizeof(ColorNode)=6\nColorNode::Size=6\nsizeof(StringNode)=4\nStringNode::Size=4\n"
            "sizeof(PictureNode)=20\nPictureNode::Size=20\n"),
        std::string::npos);
}

TEST_F(LoaderTest, PicturesAndFontsOfTheNameListAreLoaded) {
    picture("first");
    picture("second");
    auto p = load(kTwoPictures, {240, 320});
    ASSERT_TRUE(p->impl().valid());
    EXPECT_EQ(p->impl().pictures().size(), 2u);
    ASSERT_EQ(p->impl().fonts().size(), 2u);
    const skinner::FontDescription& d = *p->impl().fonts()[0].description();
    EXPECT_EQ(d.height, 14);
    EXPECT_FALSE(d.bold);
    EXPECT_TRUE(d.italic);
    EXPECT_EQ(d.face, u"Two Words");
    const skinner::FontDescription& e = *p->impl().fonts()[1].description();
    EXPECT_EQ(e.height, 0);  // a spec that begins with a letter
    EXPECT_EQ(e.face, u"Tahoma");
}

// Only first.bmp is written. The skin turns invalid, both picture slots still exist with the first
// holding its bitmap, no font is loaded, and check_version refuses even an empty tag. The log
// names only the picture that failed.
TEST_F(LoaderTest, AMissingSecondPictureInvalidatesTheSkinAndLoadsNoFonts) {
    picture("first");
    auto p = load(kTwoPictures, {240, 320});
    EXPECT_FALSE(p->impl().valid());
    ASSERT_EQ(p->impl().pictures().size(), 2u);
    EXPECT_TRUE(p->impl().pictures()[0].has_bitmap());
    EXPECT_TRUE(p->impl().fonts().empty());
    EXPECT_FALSE(p->check_version(u"", {240, 320}));
    EXPECT_NE(log_text().find("PropertiesImpl::PropertiesImpl picture failed to load {second}\n"),
              std::string::npos);
    EXPECT_EQ(log_text().find("{first}"), std::string::npos);
}

// The archive holds the image as DEFAULT.SKIN while the path asks for default.skin, yet both loads
// must be valid. At 480 x 640 against the 240 x 320 design the scale is 2, so the 4 x 2 and 2 x 4
// bitmaps come out 8 x 4 and 4 x 8.
TEST_F(LoaderTest, PlainSkinAndStoredArchiveLoadToTheSameState) {
    const std::vector<std::uint8_t> image = skin_tests::compile_skin(kTwoPictures);
    const std::vector<std::uint8_t> first = skin_tests::solid_bmp(4, 2, 200, 0, 0);
    const std::vector<std::uint8_t> second = skin_tests::solid_bmp(2, 4, 0, 200, 0);
    skin_tests::write_bytes(home.root() / "plain" / "default.skin", image);
    skin_tests::write_bytes(home.root() / "plain" / "first.bmp", first);
    skin_tests::write_bytes(home.root() / "plain" / "second.bmp", second);
    skin_tests::write_bytes(
        home.root() / "zipped" / "default.skin",
        skin_tests::stored_zip(
            {{"DEFAULT.SKIN", image}, {"first.bmp", first}, {"second.bmp", second}}));
    skinner::Properties plain(u"/plain/default.skin", {480, 640}, {0, 0});
    skinner::Properties zipped(u"/zipped/default.skin", {480, 640}, {0, 0});
    for (skinner::Properties* p : {&plain, &zipped}) {
        ASSERT_TRUE(p->impl().valid());
        EXPECT_EQ(p->impl().image().bytes(), image);
        EXPECT_EQ(p->scale(), 2);
        EXPECT_EQ(p->impl().workarea_size(), (host::Size{480, 536}));
        ASSERT_EQ(p->impl().pictures().size(), 2u);
        EXPECT_EQ(p->impl().pictures()[0].natural_size(), (host::Size{8, 4}));
        EXPECT_EQ(p->impl().pictures()[1].natural_size(), (host::Size{4, 8}));
        EXPECT_EQ(p->impl().fonts().size(), 2u);
        EXPECT_TRUE(p->check_version(u"Tunelathe_1.1", {480, 640}));
    }
}

}  // namespace
