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
    EXPECT_EQ(extension(u"\\a.b\\c"), u"");
    EXPECT_EQ(extension(u"c.tar.gz"), u"gz");
    EXPECT_EQ(base_name(u"\\x\\y.mp3"), u"y");
    EXPECT_EQ(without_extension(u"/a/b.c/d"), u"/a/b.c/d");
    EXPECT_EQ(extension_position(u"a/b.c"), 3);
    EXPECT_TRUE(path_equal(u"/Storage Card/Music/", u"\\storage card\\music"));
    EXPECT_FALSE(path_equal(u"\\a\\b", u"\\a\\c"));
    EXPECT_EQ(join(u"", u"x"), u"x");
    EXPECT_EQ(join(u"\\a\\", u"x"), u"\\a\\x");
    EXPECT_EQ(join(u"\\a", u"x"), u"\\a\\x");
    EXPECT_EQ(parent(u"\\a\\b\\"), u"\\a\\");
    EXPECT_EQ(parent(u"\\a"), u"\\");
    EXPECT_EQ(folder_part(u"name"), u"");
    EXPECT_EQ(file_name_part(u"name"), u"name");
    EXPECT_EQ(strip_separator(u"\\a\\\\"), u"\\a\\");
}

TEST(FileSystem, QueriesDeletesAndFreeSpace) {
    IsolatedHome home;
    write_file(home.root() / "m" / "a.mp3", "12345");
    FileInfo info = file_info(u"/m/A.MP3");
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.path, u"/m/A.MP3");
    EXPECT_TRUE(exists(u"\\m"));
    EXPECT_FALSE(exists(u"\\m\\b.mp3"));
    EXPECT_EQ(file_info(u"\\m\\b.mp3").attributes, 0xFFFFFFFFu);
    EXPECT_NE(file_info(u"\\m\\b.mp3").last_error, 0u);
    EXPECT_GT(free_space(u"\\m\\a.mp3"), 0.0);
    EXPECT_EQ(free_space(u"\\nowhere\\x"), 0.0);
    EXPECT_TRUE(delete_file(u"\\m\\a.mp3"));
    EXPECT_FALSE(exists(u"\\m\\a.mp3"));
}

TEST(FileSystem, CreateFoldersLogsEveryLevel) {
    IsolatedHome home;
    std::filesystem::create_directories(home.root() / "a");
    registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", 1);
    create_folders(u"\\a\\b\\c");
    registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", 0);
    get_log();
    EXPECT_TRUE(std::filesystem::is_directory(home.root() / "a" / "b" / "c"));
    std::string log =
        testing_support::read_file(home.temp() / (host::utf16_to_utf8(app_name()) + ".txt"));
    std::string ascii;
    for (size_t i = 2; i < log.size(); i += 2) ascii += log[i];
    EXPECT_EQ(ascii,
              "CreateDirectoryW {} result=false\n"
              "CreateDirectoryW {\\a} result=false\n"
              "CreateDirectoryW {\\a\\b} result=true\n"
              "CreateDirectoryW {\\a\\b\\c} result=true\n");
}

namespace {

class Recorder : public FolderVisitor {
public:
    std::vector<std::u16string> events;
    int stop_after = -1;
    bool on_file(const std::u16string& path) override { return record(u"file " + path); }
    bool on_folder(const std::u16string& path) override { return record(u"folder " + path); }

private:
    bool record(std::u16string e) {
        events.push_back(std::move(e));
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
    EXPECT_TRUE(walk(all, u"\\w", u"*.mp3", u"*", true));
    EXPECT_EQ(all.events, (std::vector<std::u16string>{u"file \\w\\a.mp3", u"folder \\w\\Sub",
                                                       u"file \\w\\Sub\\c.MP3"}));
    Recorder first;
    first.stop_after = 1;
    EXPECT_TRUE(walk(first, u"\\w", u"*", u"*", true));
    ASSERT_EQ(first.events.size(), 1u);
    EXPECT_EQ(first.events[0].substr(0, 5), u"file ");
    Recorder none;
    EXPECT_TRUE(walk(none, u"\\missing", u"*", u"*", true));
    EXPECT_TRUE(none.events.empty());
}
