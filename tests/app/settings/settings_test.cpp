/*
 * Covers reading and writing Settings.ini in the isolated home's config folder through
 * settings_path, save_settings, load_settings and SettingsFile. A saved file is UTF-16LE with a
 * byte order mark and holds one "Key value" line per non-empty value, each ended by a line feed.
 * Loading gives defaults, English among them, for a missing file, a missing value or a value it
 * cannot read, and it also accepts an 8-bit file with "=" and CRLF. Saving goes through a
 * temporary file beside the target, so the old file stays whole until a write succeeds, and stays
 * whole when one fails.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/settings/settings.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_path.h"
#include "host/fs/device_path.h"
#include "support/temp_dir.h"

using testing_support::IsolatedHome;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// Turns ASCII or Latin-1 text into UTF-16LE bytes after the FF FE mark: "Hi" gives FF FE 48 00 69
// 00.
std::string utf16le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += c, out += '\0';
    return out;
}

}  // namespace

TEST(Settings, FileHoldsTheByteOrderMarkAndThreeLinesEndedByLineFeeds) {
    IsolatedHome home;
    const std::u16string path = app::settings_path();
    EXPECT_EQ(host::to_host_path(path), home.config() / "Settings.ini");
    // The three fields are the language, the current folder and the selected path, written in that
    // order as Language, CurrentFolder and SelectedPath.
    ASSERT_TRUE(
        app::save_settings(path, {u"English", u"\\My Documents", u"\\My Documents\\a.mp3"}));
    EXPECT_EQ(read_file(home.config() / "Settings.ini"),
              utf16le("Language English\nCurrentFolder \\My Documents\n"
                      "SelectedPath \\My Documents\\a.mp3\n"));

    const app::Settings back = app::load_settings(path);
    EXPECT_EQ(back.language, u"English");
    EXPECT_EQ(back.current_folder, u"\\My Documents");
    EXPECT_EQ(back.selected_path, u"\\My Documents\\a.mp3");
}

TEST(Settings, ValuesRoundTripAndEmptyOnesAreLeftOut) {
    IsolatedHome home;
    const std::u16string path = app::settings_path();
    // An empty selected path is left out of the file and reads back as empty.
    ASSERT_TRUE(app::save_settings(path, {u"Deutsch", u"\\Storage Card\\My Music", u""}));
    EXPECT_EQ(read_file(home.config() / "Settings.ini"),
              utf16le("Language Deutsch\nCurrentFolder \\Storage Card\\My Music\n"));
    const app::Settings back = app::load_settings(path);
    EXPECT_EQ(back.current_folder, u"\\Storage Card\\My Music");
    EXPECT_EQ(back.selected_path, u"");
}

TEST(Settings, HandWrittenFilesAndMissingValuesGiveTheDefaults) {
    IsolatedHome home;
    const std::u16string path = app::settings_path();
    EXPECT_EQ(app::load_settings(path).language, u"English");  // no file at all
    // A hand-written 8-bit file with "=" and CRLF still gives Deutsch, and a key with no value
    // gives the English default. The last row's bytes are the mark followed by the line "Language
    // Zulu".
    struct Case {
        std::string text;
        std::u16string language;
    } cases[] = {
        {"Language=Deutsch\r\n", u"Deutsch"},
        {"Language\nCurrentFolder \\x\n", u"English"},
        {"Language \n", u"English"},
        {utf16le("Language Fran\xE7"
                 "ais\n")
                 .substr(0, 2) +
             utf16le("Language Zulu\n").substr(2),
         u"Zulu"},
    };
    for (const Case& c : cases) {
        write_file(home.config() / "Settings.ini", c.text);
        EXPECT_EQ(app::load_settings(path).language, c.language) << c.text;
    }
}

TEST(Settings, SaveOptionsRoundTripAndUnreadableOnesKeepTheirDefaults) {
    IsolatedHome home;
    const std::u16string path = app::settings_path();
    // The empty folder and path lines are left out, so the file holds Language and the five save
    // options, with the booleans written as 0.
    app::Settings settings{u"English", u"", u""};
    settings.save.fade_in_seconds = 0.5;
    settings.save.fade_out_seconds = 3;
    settings.save.declick = false;
    settings.save.level = audio::SaveOptions::Level::louder;
    settings.save.info_frame = false;
    ASSERT_TRUE(app::save_settings(path, settings));
    EXPECT_EQ(read_file(home.config() / "Settings.ini"),
              utf16le("Language English\nFadeIn 0.5\nFadeOut 3\nDeclick 0\nLevel louder\n"
                      "InfoFrame 0\n"));
    EXPECT_EQ(app::load_settings(path).save, settings.save);

    write_file(home.config() / "Settings.ini",
               utf16le("FadeIn 7\nFadeOut 2\nDeclick maybe\nLevel LOUDER\nInfoFrame\n"));
    audio::SaveOptions expected;
    expected.fade_out_seconds = 2;
    expected.level = audio::SaveOptions::Level::louder;
    EXPECT_EQ(app::load_settings(path).save, expected);
}

TEST(Settings, NothingToStoreLeavesTheOldFileAlone) {
    IsolatedHome home;
    write_file(home.config() / "Settings.ini", "Language Deutsch\n");
    {
        // Only an empty value and a blank value are set before this SettingsFile leaves scope, and
        // the hand-written 8-bit file stays byte for byte.
        app::SettingsFile file(app::settings_path());
        file.set(u"Language", u"");
        file.set(u"CurrentFolder", u" ");
    }
    EXPECT_EQ(read_file(home.config() / "Settings.ini"), "Language Deutsch\n");
}

TEST(Settings, AValueWithALineBreakIsNotStored) {
    IsolatedHome home;
    const std::u16string path = app::settings_path();
    // Values that hold a line feed or a carriage return are dropped, so no second Language line
    // can be slipped in through the folder.
    ASSERT_TRUE(app::save_settings(path, {u"English", u"\\evil\nLanguage Klingon", u"\\a\rb"}));
    EXPECT_EQ(read_file(home.config() / "Settings.ini"), utf16le("Language English\n"));
    EXPECT_EQ(app::load_settings(path).language, u"English");
}

TEST(Settings, AFailedWriteKeepsTheOldFile) {
    IsolatedHome home;
    const std::u16string path = app::settings_path();
    ASSERT_TRUE(app::save_settings(path, {u"Deutsch", u"\\Music", u""}));
    const std::string before = read_file(home.config() / "Settings.ini");
    // A folder stands where the temporary file would go, so it cannot be made.
    const auto blocker = home.config() / ("Settings.ini." + std::to_string(getpid()) + ".tmp");
    // A child inside keeps the blocker a non-empty folder.
    std::filesystem::create_directories(blocker / "inside");
    EXPECT_FALSE(app::save_settings(path, {u"English", u"\\Other", u""}));
    EXPECT_EQ(read_file(home.config() / "Settings.ini"), before);
    std::filesystem::remove_all(blocker);
    // No temporary file stays behind either way.
    int files = 0;
    // registry.reg is not counted, so only Settings.ini may remain.
    for (auto& e : std::filesystem::directory_iterator(home.config()))
        files += e.path().filename() != "registry.reg";
    EXPECT_EQ(files, 1);
}

TEST(Settings, WritingReplacesTheFileWithoutEmptyingItFirst) {
    IsolatedHome home;
    const std::u16string path = app::settings_path();
    ASSERT_TRUE(app::save_settings(path, {u"Deutsch", u"\\Music", u""}));
    const std::string before = read_file(home.config() / "Settings.ini");
    app::SettingsFile file(path);
    file.set(u"Language", u"English");
    // Until written, the old settings stand whole.
    EXPECT_EQ(read_file(home.config() / "Settings.ini"), before);
    // write swaps in the new file whole, and the new file holds only the key set on this
    // SettingsFile.
    EXPECT_TRUE(file.write());
    EXPECT_EQ(read_file(home.config() / "Settings.ini"), utf16le("Language English\n"));
}
