/*
 * Tests FolderListing against an isolated temporary home. The tests cover entry order and
 * filtering, the up entry and each entry's command, root handling for missing or empty paths, and
 * the selection after going up or after a file vanishes. They also cover audio-file detection by
 * extension and the first-run folder. The Listing fixture writes one-byte files and reads entry
 * names back with the up entry shown as "..".
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/browser/folder_listing.h"
#include "host/core/text.h"
#include "support/temp_dir.h"

using testing_support::IsolatedHome;
using testing_support::write_file;

namespace {

class Listing : public ::testing::Test {
protected:
    IsolatedHome home;
    app::FolderListing list;

    void file(const std::string& path) { write_file(home.root() / path, "x"); }
    std::vector<std::u16string> names() const {
        std::vector<std::u16string> out;
        for (const auto& e : list.entries())
            out.push_back(e.kind == app::FolderListing::up ? u".." : e.name);
        return out;
    }
};

}  // namespace

TEST_F(Listing, FoldersFirstThenAudioFilesByNameWithoutRegardToCase) {
    file("Music/b.MP3");
    file("Music/A.wav");
    file("Music/notes.txt");
    file("Music/mp3");
    file("Music/tune.Mp3");
    file("Music/c.mpc");
    file("Music/d.OGG");
    std::filesystem::create_directories(home.root() / "Music" / "zz");
    std::filesystem::create_directories(home.root() / "Music" / "Alpha");
    list.open(u"\\Music");
    // notes.txt and the extensionless "mp3" are left out. Folders come first, then files ignoring
    // case, so A.wav comes before b.MP3.
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"..", u"Alpha", u"zz", u"A.wav", u"b.MP3",
                                                    u"c.mpc", u"d.OGG", u"tune.Mp3"}));
    EXPECT_EQ(list.entries()[0].path, u"");  // the root, which open() turns into "/"
    // Index 2 is zz because index 0 is the up entry and index 1 is Alpha.
    EXPECT_EQ(list.item_path(2), u"\\Music\\zz");
    EXPECT_EQ(list.command_of(0), u"PickUp");
    EXPECT_EQ(list.command_of(1), u"PickFolder");
    EXPECT_EQ(list.command_of(3), u"Select");
    // An index past the end gives no command.
    EXPECT_EQ(list.command_of(99), u"");
    EXPECT_EQ(list.current(), 0);
}

TEST_F(Listing, TheRootHasNoUpEntryAndAMissingFolderGivesTheRoot) {
    std::filesystem::create_directories(home.root() / "Music");
    // The root has no up entry, so the loop below checks that none appears.
    list.open(u"\\No such folder");
    EXPECT_TRUE(list.at_root());
    EXPECT_EQ(list.current_folder(), u"/");
    ASSERT_FALSE(list.entries().empty());
    for (const auto& e : list.entries()) EXPECT_NE(e.kind, app::FolderListing::up);
    list.open(u"");
    EXPECT_TRUE(list.at_root());
}

TEST_F(Listing, GoingUpSelectsTheFolderWeCameFrom) {
    std::filesystem::create_directories(home.root() / "Storage Card" / "Music");
    std::filesystem::create_directories(home.root() / "Storage Card" / "Alpha");
    std::filesystem::create_directories(home.root() / "Storage Card" / "Zeta");
    list.open(u"\\Storage Card\\Music");
    const std::u16string came_from = list.current_folder();
    // Entry 0 is the up entry, whose path is the parent folder. Selecting the path just left puts
    // the cursor on it.
    list.open(list.item_path(0));
    list.select(came_from);
    EXPECT_EQ(list.current_folder(), u"\\Storage Card");
    EXPECT_EQ(list.entries()[static_cast<size_t>(list.current())].name, u"Music");
}

TEST_F(Listing, AVanishedSelectionFallsToTheNearestEntryBeforeIt) {
    file("Music/a.mp3");
    file("Music/b.mp3");
    file("Music/c.mp3");
    list.open(u"\\Music");
    list.select(u"\\Music\\b.mp3");
    EXPECT_EQ(list.selected_path(), u"\\Music\\b.mp3");
    std::filesystem::remove(home.root() / "Music" / "b.mp3");
    // b.mp3 is gone from the disk, so refresh moves the selection to a.mp3, the entry just before
    // it.
    list.refresh();
    EXPECT_EQ(list.selected_path(), u"\\Music\\a.mp3");
    // Nothing before it: entry 0.
    list.select(u"\\Music\\0.mp3");
    EXPECT_EQ(list.current(), 0);
    // An empty path also lands on entry 0.
    list.select(u"");
    EXPECT_EQ(list.current(), 0);
}

TEST(FolderListingNames, AudioFilesByExtension) {
    EXPECT_TRUE(app::FolderListing::is_audio_file(u"\\a\\tune.Mp3"));
    EXPECT_TRUE(app::FolderListing::is_audio_file(u"x.WAV"));
    EXPECT_FALSE(app::FolderListing::is_audio_file(u"\\a\\mp3"));
    // A name with no extension and a folder named like an audio file do not count, because the
    // extension must end the name.
    EXPECT_FALSE(app::FolderListing::is_audio_file(u"\\a.mp3\\notes"));
    for (const char16_t* name :
         {u"a.flac", u"a.OPUS", u"a.oga", u"a.m4a", u"a.m4b", u"a.M4R", u"a.mp4", u"a.aac"})
        EXPECT_TRUE(app::FolderListing::is_audio_file(name)) << host::utf16_to_utf8(name);
    // Not every audio extension counts: wma is rejected.
    EXPECT_FALSE(app::FolderListing::is_audio_file(u"song.wma"));
}

TEST_F(Listing, TheFirstRunOpensTheMusicFolderElseHome) {
    // On an emulated device the music folder is "\Windows".
    EXPECT_FALSE(app::FolderListing::first_run_folder().empty());
    std::filesystem::create_directories(home.root() / "Windows");
    // Once a Windows folder exists under the home, it is the one chosen.
    EXPECT_EQ(app::FolderListing::first_run_folder(), u"\\Windows");
}
