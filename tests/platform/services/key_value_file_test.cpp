/*
 * Tests the reader of "key value" text files. parse() turns text into a key-to-value map, and a
 * KeyValueFile loads the same map from a device path whatever its line endings or encoding.
 * reload() replaces the map only when it succeeds, and save() writes UTF-16LE text that loads back
 * to equal entries.
 */
#include <gtest/gtest.h>

#include "platform/services/key_value_file.h"
#include "support/temp_dir.h"

using testing_support::IsolatedHome;
using testing_support::read_file;
using testing_support::write_file;

TEST(KeyValueFile, ParsesLinesAsTheReaderDefines) {
    using Map = std::map<std::u16string, std::u16string>;
    // Each case pairs input text with the exact map it must give. The key ends at the first "=" or
    // run of spaces and tabs, and only that one "=" is consumed, so "k = v" keeps "= v". A later
    // duplicate key wins, while blank lines and lines with an empty key are dropped. Trailing
    // spaces of a value are kept, as "two words " shows.
    struct Case {
        std::u16string text;
        Map map;
    } cases[] = {
        {u"k=v", {{u"k", u"v"}}},
        {u"k v", {{u"k", u"v"}}},
        {u"k   v", {{u"k", u"v"}}},
        {u"k = v", {{u"k", u"= v"}}},
        {u"k= v", {{u"k", u" v"}}},
        {u"k\nx y", {{u"k", u""}, {u"x", u"y"}}},
        {u"k\r\nx y", {{u"k", u""}, {u"x", u"y"}}},
        {u"a 1\na 2", {{u"a", u"2"}}},
        {u"  \t\n=v\nb \t two words \n", {{u"b", u"two words "}}},
        {u"k", {{u"k", u""}}},
        {u"Path \\Storage Card\\My Music", {{u"Path", u"\\Storage Card\\My Music"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::KeyValueFile::parse(c.text), c.map);
}

TEST(KeyValueFile, LineEndsAndEncodingsGiveTheSameMap) {
    IsolatedHome home;
    write_file(home.root() / "lf.lng", "Title Tunelathe\nSave=Save now\n");
    write_file(home.root() / "crlf.lng", "Title Tunelathe\r\nSave=Save now\r\n");
    std::string utf16 = "\xFF\xFE";
    // Builds UTF-16LE by hand: the byte-order mark FF FE, then each ASCII byte followed by a zero
    // byte.
    for (char ch : std::string("Title Tunelathe\r\nSave=Save now\r\n")) utf16 += ch, utf16 += '\0';
    write_file(home.root() / "utf16.lng", utf16);
    platform::KeyValueFile lf(u"\\lf.lng"), crlf(u"/crlf.lng"), wide(u"\\utf16.lng");
    EXPECT_EQ(lf.entries(), crlf.entries());
    EXPECT_EQ(lf.entries(), wide.entries());
    EXPECT_EQ(lf.get(u"Save"), u"Save now");
    // Without a default, a missing key returns the key itself.
    EXPECT_EQ(lf.get(u"Missing"), u"Missing");
    EXPECT_EQ(lf.get(u"Missing", u"default"), u"default");
}

TEST(KeyValueFile, ReloadKeepsTheOldMapOnFailure) {
    IsolatedHome home;
    write_file(home.root() / "a.ini", "k v");
    platform::KeyValueFile file(u"\\a.ini");
    // Reloading from a missing file fails and leaves both the old entries and the old path in
    // place.
    EXPECT_FALSE(file.reload(u"\\missing.ini"));
    EXPECT_EQ(file.get(u"k"), u"v");
    EXPECT_EQ(file.path(), u"\\a.ini");
}

TEST(KeyValueFile, SaveWritesUtf16AndReadsBack) {
    IsolatedHome home;
    platform::KeyValueFile file;
    file.set(u"Language", u"English");
    file.set(u"CurrentFolder", u"\\My Documents");
    ASSERT_TRUE(file.save(u"/Settings.ini"));
    std::string expected = "\xFF\xFE";
    // The expected bytes show entries written in key order, one space between key and value, "\n"
    // endings, and no "=" even though one was never set.
    for (char ch : std::string("CurrentFolder \\My Documents\nLanguage English\n"))
        expected += ch, expected += '\0';
    EXPECT_EQ(read_file(home.root() / "Settings.ini"), expected);
    EXPECT_EQ(platform::KeyValueFile(u"\\Settings.ini").entries(), file.entries());
    // The root holds exactly three entries, so the count would grow if save left its temporary
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.root()), {}),
              3);  // no temporary left
    // Saving into a folder that does not exist fails; save does not create the folders.
    EXPECT_FALSE(file.save(u"\\no\\such\\folder\\x.ini"));
}
