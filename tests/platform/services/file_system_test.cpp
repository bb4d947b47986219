/*
 * Checks the platform file-system layer against a temporary device root. It covers the pure
 * path-string helpers, then queries, deletes and free space on real files, then folder creation
 * with its logging, then recursive walks through a visitor. Each test that touches files first
 * builds an IsolatedHome, so device paths such as "\m\a.mp3" resolve under home.root(). Both "/"
 * and "\" act as separators, and file names match whatever their case, as "/m/A.MP3" finding
 * "a.mp3" shows.
 */
#include <gtest/gtest.h>

#include "host/core/text.h"
#include "platform/services/file_system.h"
#include "platform/services/log.h"
#include "platform/services/path_macros.h"
#include "platform/services/registry.h"
#include "support/temp_dir.h"

using testing_support::IsolatedHome;
using testing_support::write_file;

TEST(FileSystem, PathTexts) {
    // The dot belongs to the folder "a.b" because a separator follows it, so the file has no
    // extension and the result is empty.
    EXPECT_EQ(platform::extension(u"\\a.b\\c"), u"");
    EXPECT_EQ(platform::extension(u"c.tar.gz"), u"gz");
    EXPECT_EQ(platform::base_name(u"\\x\\y.mp3"), u"y");
    EXPECT_EQ(platform::without_extension(u"/a/b.c/d"), u"/a/b.c/d");
    // In "a/b.c" the dot sits at index 3, so the position is that of the dot itself, not of the
    // first extension character.
    EXPECT_EQ(platform::extension_position(u"a/b.c"), 3);
    // Equality ignores letter case, the kind of separator and a trailing separator.
    EXPECT_TRUE(platform::path_equal(u"/Storage Card/Music/", u"\\storage card\\music"));
    EXPECT_FALSE(platform::path_equal(u"\\a\\b", u"\\a\\c"));
    EXPECT_EQ(platform::join(u"", u"x"), u"x");
    EXPECT_EQ(platform::join(u"\\a\\", u"x"), u"\\a\\x");
    EXPECT_EQ(platform::join(u"\\a", u"x"), u"\\a\\x");
    // The result keeps its trailing separator: "\a\b\" gives "\a\", and "\a" gives the root "\".
    EXPECT_EQ(platform::parent(u"\\a\\b\\"), u"\\a\\");
    EXPECT_EQ(platform::parent(u"\\a"), u"\\");
    EXPECT_EQ(platform::folder_part(u"name"), u"");
    EXPECT_EQ(platform::file_name_part(u"name"), u"name");
    // Only one trailing separator is removed, so "\a\\" becomes "\a\".
    EXPECT_EQ(platform::strip_separator(u"\\a\\\\"), u"\\a\\");
}

TEST(FileSystem, QueriesDeletesAndFreeSpace) {
    IsolatedHome home;
    write_file(home.root() / "m" / "a.mp3", "12345");
    platform::FileInfo info = platform::file_info(u"/m/A.MP3");
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.path, u"/m/A.MP3");
    EXPECT_TRUE(platform::exists(u"\\m"));
    EXPECT_FALSE(platform::exists(u"\\m\\b.mp3"));
    // A missing file gives attributes 0xFFFFFFFF and a nonzero last_error in the returned info
    // instead of a failed call.
    EXPECT_EQ(platform::file_info(u"\\m\\b.mp3").attributes, 0xFFFFFFFFu);
    EXPECT_NE(platform::file_info(u"\\m\\b.mp3").last_error, 0u);
    EXPECT_GT(platform::free_space(u"\\m\\a.mp3"), 0.0);
    // A path whose folder does not exist reports 0.0 free bytes.
    EXPECT_EQ(platform::free_space(u"\\nowhere\\x"), 0.0);
    EXPECT_TRUE(platform::delete_file(u"\\m\\a.mp3"));
    EXPECT_FALSE(platform::exists(u"\\m\\a.mp3"));
}

TEST(FileSystem, CreateFoldersLogsEveryLevel) {
    IsolatedHome home;
    std::filesystem::create_directories(home.root() / "a");
    // With the "Log" DWORD set to 1, create_folders logs each CreateDirectoryW attempt. The switch
    // goes back to 0 and get_log() is called before the log file is read.
    platform::registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", 1);
    platform::create_folders(u"\\a\\b\\c");
    platform::registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", 0);
    platform::get_log();
    EXPECT_TRUE(std::filesystem::is_directory(home.root() / "a" / "b" / "c"));
    std::string log = testing_support::read_file(
        home.temp() / (host::utf16_to_utf8(platform::app_name()) + ".txt"));
    std::string ascii;
    // The log file is UTF-16LE behind a two-byte byte-order mark. Starting at index 2 and taking
    // every second byte gives the ASCII text back, so "FF FE 43 00" yields "C".
    for (size_t i = 2; i < log.size(); i += 2) ascii += log[i];
    // Every level is tried from the root down. The root "{}" and "\a" already exist and report
    // false, while the two new levels "\a\b" and "\a\b\c" report true.
    EXPECT_EQ(ascii,
              "CreateDirectoryW {} result=false\n"
              "CreateDirectoryW {\\a} result=false\n"
              "CreateDirectoryW {\\a\\b} result=true\n"
              "CreateDirectoryW {\\a\\b\\c} result=true\n");
}

namespace {

// Records each visited path in visiting order, prefixed by its kind. stop_after is the number of
// events after which record() asks the walk to stop.
class Recorder : public platform::FolderVisitor {
public:
    std::vector<std::u16string> events;
    int stop_after = -1;
    bool on_file(const std::u16string& path) override { return record(u"file " + path); }
    bool on_folder(const std::u16string& path) override { return record(u"folder " + path); }

private:
    bool record(std::u16string e) {
        events.push_back(std::move(e));
        // With stop_after 1, the first event makes events.size() equal 1, which is not below 1, so
        // record() returns false. With -1 it never returns false.
        return stop_after < 0 || static_cast<int>(events.size()) < stop_after;
    }
};

}  // namespace

TEST(FileSystem, WalkReportsFilesBeforeFoldersAndStopsAtTheFirstFalse) {
    IsolatedHome home;
    write_file(home.root() / "w" / "a.mp3", "");
    write_file(home.root() / "w" / "b.txt", "");
    write_file(home.root() / "w" / "Sub" / "c.MP3", "");
    Recorder all;
    // The "*.mp3" pattern also matches "c.MP3" but not "b.txt". The files of a folder come before
    // its subfolders, and each subfolder's contents follow its own folder event.
    EXPECT_TRUE(platform::walk(all, u"\\w", u"*.mp3", u"*", true));
    EXPECT_EQ(all.events, (std::vector<std::u16string>{u"file \\w\\a.mp3", u"folder \\w\\Sub",
                                                       u"file \\w\\Sub\\c.MP3"}));
    Recorder first;
    first.stop_after = 1;
    // walk still returns true when the visitor stops it early, and the first thing reported is a
    // file.
    EXPECT_TRUE(platform::walk(first, u"\\w", u"*", u"*", true));
    ASSERT_EQ(first.events.size(), 1u);
    EXPECT_EQ(first.events[0].substr(0, 5), u"file ");
    Recorder none;
    // A start folder that does not exist gives no events and still returns true.
    EXPECT_TRUE(platform::walk(none, u"\\missing", u"*", u"*", true));
    EXPECT_TRUE(none.events.empty());
}
