/*
 * Tests SkinFile::open, which reads a skin file found under the isolated home and hands out a
 * shared read. While any holder keeps that read, opening the same path returns the same object,
 * even if the file on disk has changed. Entry names are matched without regard to case. A file
 * that is not an archive opens with its raw bytes and no entries, and a missing file gives null.
 */
#include "skin/file/skin_file.h"

#include <gtest/gtest.h>

#include "skin/test_skins.h"

namespace {

using skin_tests::stored_zip;
using skin_tests::write_bytes;
using skinner::SkinFile;

std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

// A load holds the file: every picture of it comes from the same read, even
// when the file changes meanwhile; once released, the next load reads anew.
TEST(SkinFile, OneReadIsSharedWhileHeldAndTheNextLoadSeesTheFileAsItIsThen) {
    testing_support::IsolatedHome home;
    const auto path = home.root() / "skins" / "default.skin";
    write_bytes(path, stored_zip({{"a.png", bytes_of("first")}}));
    // The path "/skins/default.skin" resolves under home.root(), the same place write_bytes wrote
    // to.
    std::shared_ptr<const SkinFile> held = SkinFile::open(u"/skins/default.skin");
    ASSERT_TRUE(held);
    write_bytes(path, stored_zip({{"a.png", bytes_of("second")}, {"b.png", bytes_of("new")}}));
    // Pointer equality shows that the second open reused the held read instead of reading the
    // changed file.
    EXPECT_EQ(SkinFile::open(u"/skins/default.skin"), held);
    EXPECT_EQ(held->read(u"A.PNG"), bytes_of("first"));
    EXPECT_FALSE(held->read(u"b.png"));

    // Once the last holder lets go, the next open reads the file again and sees both new entries.
    held.reset();
    const std::shared_ptr<const SkinFile> fresh = SkinFile::open(u"/skins/default.skin");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->read(u"a.png"), bytes_of("second"));
    EXPECT_EQ(fresh->read(u"b.png"), bytes_of("new"));
    EXPECT_EQ(fresh->entries().size(), 2u);
}

TEST(SkinFile, AMissingFileOrOneThatIsNoArchive) {
    testing_support::IsolatedHome home;
    EXPECT_FALSE(SkinFile::open(u"/skins/none.skin"));
    write_bytes(home.root() / "plain.skin", bytes_of("not an archive"));
    const std::shared_ptr<const SkinFile> plain = SkinFile::open(u"/plain.skin");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->bytes(), bytes_of("not an archive"));
    EXPECT_TRUE(plain->entries().empty());
    EXPECT_FALSE(plain->read(u"a.png"));
}

}  // namespace
