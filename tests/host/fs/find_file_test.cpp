/*
 * Tests the wildcard matcher, the FileFind iteration over a device folder and the file attribute
 * helpers. Pattern matching ignores case. The first and next calls on FileFind walk the entries
 * that match a pattern and fill FindData with each entry's name, size and attributes. The
 * attribute tests also cover folder creation, file deletion and free space on existing and missing
 * paths.
 */
#include <gtest/gtest.h>

#include <set>

#include "host/fs/file_attributes.h"
#include "host/fs/find_file.h"
#include "support/temp_dir.h"

using testing_support::IsolatedHome;
using testing_support::write_file;

TEST(FindFile, PatternsMatchWithoutRegardToCase) {
    // "*.*" also matches a name without a dot. "*" must still reach the end of the name, "?"
    // matches exactly one character, and an empty pattern matches nothing. "*sip*i" needs the
    // first star to retry later positions.
    struct Case {
        std::u16string name, pattern;
        bool match;
    } cases[] = {
        {u"Song.MP3", u"*.mp3", true},
        {u"song.mp3.wav", u"*.mp3", false},
        {u"a.lng", u"*.LNG", true},
        {u"noext", u"*.*", true},
        {u"x", u"*", true},
        {u"ab.c", u"?b.c", true},
        {u"abc", u"a*c*", true},
        {u"abd", u"a*c", false},
        {u"English.lng", u"english.lng", true},
        {u"a.mp3", u"", false},
        {u"mississippi", u"*sip*i", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::matches_pattern(c.name, c.pattern), c.match)
            << std::string(c.name.begin(), c.name.end()) << " ~ "
            << std::string(c.pattern.begin(), c.pattern.end());
}

TEST(FindFile, ListsMatchesOfAFolder) {
    IsolatedHome home;
    write_file(home.root() / "m" / "a.MP3", "12345");
    write_file(home.root() / "m" / "b.mp3", "");
    write_file(home.root() / "m" / "c.wav", "");
    // A folder whose name matches the pattern is listed too, and is flagged as a directory further
    // down.
    std::filesystem::create_directories(home.root() / "m" / "Sub.mp3");

    auto names = [](const std::u16string& pattern) {
        std::set<std::u16string> found;
        host::FileFind find;
        host::FindData data;
        // first starts the search and returns whether there is any match; next continues until it
        // returns false.
        for (bool more = find.first(pattern, data); more; more = find.next(data))
            found.insert(data.name);
        return found;
    };
    EXPECT_EQ(names(u"\\m\\*.mp3"), (std::set<std::u16string>{u"a.MP3", u"b.mp3", u"Sub.mp3"}));
    // The folder part is found regardless of case, and "*" also lists the "." and ".." entries.
    EXPECT_EQ(names(u"\\M\\*"),
              (std::set<std::u16string>{u".", u"..", u"a.MP3", u"b.mp3", u"c.wav", u"Sub.mp3"}));
    EXPECT_EQ(names(u"\\m\\A.mp3"), (std::set<std::u16string>{u"a.MP3"}));
    EXPECT_TRUE(names(u"\\m\\*.ogg").empty());
    EXPECT_TRUE(names(u"\\nowhere\\*").empty());

    host::FileFind find;
    host::FindData data;
    // Forward slashes are accepted; the size 5 comes from the five bytes "12345".
    ASSERT_TRUE(find.first(u"/m/a.mp3", data));
    EXPECT_EQ(data.status.size, 5u);
    EXPECT_EQ(data.status.attributes & host::FILE_ATTRIBUTE_DIRECTORY, 0u);
    ASSERT_TRUE(find.first(u"\\m\\sub.mp3", data));
    EXPECT_NE(data.status.attributes & host::FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(FileAttributes, QueriesAndChanges) {
    IsolatedHome home;
    write_file(home.root() / ".hidden", "x");
    EXPECT_EQ(host::file_attributes(u"\\missing"), host::INVALID_FILE_ATTRIBUTES);
    // A name that starts with a dot is reported as hidden.
    EXPECT_NE(host::file_attributes(u"\\.hidden") & host::FILE_ATTRIBUTE_HIDDEN, 0u);

    EXPECT_TRUE(host::create_folder(u"\\d"));
    EXPECT_FALSE(host::create_folder(u"\\d"));     // exists
    EXPECT_FALSE(host::create_folder(u"\\x\\y"));  // no parent
    EXPECT_FALSE(host::delete_file(u"\\d"));       // a folder is no file
    EXPECT_TRUE(host::delete_file(u"\\.hidden"));
    EXPECT_FALSE(host::delete_file(u"\\.hidden"));

    uint64_t bytes = 0;
    // free_space succeeds for an existing folder and fills in bytes; a path that does not exist
    // fails.
    EXPECT_TRUE(host::free_space(u"\\d", bytes));
    EXPECT_GT(bytes, 0u);
    EXPECT_FALSE(host::free_space(u"\\nowhere\\at\\all", bytes));
}
