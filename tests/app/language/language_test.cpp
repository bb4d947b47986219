/*
 * Tests the language support: listing the .lng files beside the program, building a Language
 * submenu with the current language checked, mapping a name to its file with English as the
 * fallback, loading translations into skin properties, reading a language back out of a menu
 * command, and checking that English.lng holds every key the program looks up. The LanguageFolder
 * fixture writes into the program's own folder, so files must go through add(), which lets
 * TearDown put the folder back as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/language/language.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "host/fs/module.h"
#include "platform/services/key_value_file.h"
#include "platform/services/path_macros.h"
#include "skin/properties/properties.h"
#include "skin/test_skins.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::IsolatedHome;
using testing_support::write_file;

namespace {

// Language files beside the test program (where %app_path% points), removed
// again afterwards; English.lng is copied there by the build.
class LanguageFolder : public ::testing::Test {
protected:
    IsolatedHome home;
    fs::path folder = host::module_host_path().parent_path();
    std::vector<fs::path> added;

    // Files that already existed before add() overwrote them, with their earlier text, so TearDown
    // writes them back instead of deleting them.
    std::vector<std::pair<fs::path, std::string>> replaced;

    // Adds a file beside the program; one that was there already comes back.
    void add(const std::string& name, const std::string& text) {
        const fs::path p = folder / name;
        if (fs::exists(p))
            replaced.emplace_back(p, testing_support::read_file(p));
        else
            added.push_back(p);
        write_file(p, text);
    }
    // New files are deleted and overwritten ones restored, so later tests and runs see the folder
    // as the build left it.
    void TearDown() override {
        for (const fs::path& p : added) fs::remove(p);
        for (const auto& [p, text] : replaced) write_file(p, text);
    }
    // Compiles a minimal skin (one 240x320 resolution, no pictures, fonts, forms or kinds) into
    // the isolated home as t.skin and opens it as \t.skin on a 480x640 screen, giving a Properties
    // object to load languages into.
    std::unique_ptr<skinner::Properties> skin() {
        skin_tests::write_bytes(home.root() / "t.skin", skin_tests::compile_skin(R"({
          "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
          "pictures": [], "fonts": [], "forms": {}, "kinds": {}})"));
        return std::make_unique<skinner::Properties>(u"\\t.skin", host::Size{480, 640},
                                                     host::Size{0, 0});
    }
};

}  // namespace

TEST_F(LanguageFolder, NamesAreSortedByCodeUnitsAndTheCurrentOneIsChecked) {
    add("Deutsch.lng", "Menu_Language Sprache\n");
    add("albanian.lng", "Menu_Language Gjuha\n");
    add("Zulu.lng", "x y\n");
    // Not a .lng file, so it must not be listed.
    add("notes.txt", "");
    // Other language files may lie there too: ours come in code-unit order.
    const std::vector<std::u16string> names = app::language_names();
    // Code-unit order puts every uppercase letter before lowercase: 'Z' (0x5A) sorts before 'a'
    // (0x61), so Zulu comes before albanian.
    const std::vector<std::u16string> ours = {u"Deutsch", u"English", u"Zulu", u"albanian"};
    std::vector<std::u16string> seen;
    // Other language files may share the folder, so only ours are checked, and in the order they
    // appear.
    for (const auto& n : names)
        if (std::find(ours.begin(), ours.end(), n) != ours.end()) seen.push_back(n);
    EXPECT_EQ(seen, ours);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    skinner::MenuItem menu(u"Menu", u"Menu");
    // Expected to append one submenu whose children follow language_names() order, each with the
    // id "Language_" plus the name, and only the current language checked.
    app::add_language_menu(menu, u"Language", u"English");
    ASSERT_EQ(menu.children.size(), 1u);
    const skinner::MenuItem& sub = menu.children[0];
    EXPECT_EQ(sub.id, u"Language");
    EXPECT_EQ(sub.caption, u"Language");
    ASSERT_EQ(sub.children.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const skinner::MenuItem& entry = sub.children[static_cast<std::ptrdiff_t>(i)];
        EXPECT_EQ(entry.id, u"Language_" + names[i]);
        EXPECT_EQ(entry.caption, names[i]);
        EXPECT_EQ(entry.checked, names[i] == u"English");
    }
}

TEST_F(LanguageFolder, ANameFindsItsFileElseEnglish) {
    add("Deutsch.lng", "Menu_Language Sprache\n");
    // A language file outside the program folder, reached by a device path.
    write_file(home.root() / "elsewhere" / "mine.lng", "Menu_Language Mine\n");
    EXPECT_EQ(app::language_file(u"Deutsch"),
              platform::expand_path_macros(u"%app_path%/Deutsch.lng"));
    EXPECT_EQ(app::language_file(u"Klingon"),
              platform::expand_path_macros(u"%app_path%/English.lng"));
    // An empty name falls back to English, the same as an unknown one.
    EXPECT_EQ(app::language_file(u""), platform::expand_path_macros(u"%app_path%/English.lng"));
    // A path is returned unchanged rather than looked up in the program folder.
    EXPECT_EQ(app::language_file(u"\\elsewhere\\mine.lng"), u"\\elsewhere\\mine.lng");

    auto properties = skin();
    ASSERT_TRUE(app::load_language_by_name(*properties, u"Deutsch"));
    EXPECT_EQ(properties->translate(u"Menu_Language"), u"Sprache");
    ASSERT_TRUE(app::load_language_by_name(*properties, u"\\elsewhere\\mine.lng"));
    EXPECT_EQ(properties->translate(u"Menu_Language"), u"Mine");
    // The unknown name loads English, and its text replaces the one loaded before.
    ASSERT_TRUE(app::load_language_by_name(*properties, u"Klingon"));
    EXPECT_EQ(properties->translate(u"Menu_Language"), u"Language");
}

TEST(Language, CommandsAreRecognisedByTheirPrefix) {
    EXPECT_EQ(app::language_of_command(u"Language_Deutsch"), u"Deutsch");
    // The prefix alone yields no language, and the match is case-sensitive.
    EXPECT_EQ(app::language_of_command(u"Language_"), u"");
    EXPECT_EQ(app::language_of_command(u"Language"), u"");
    EXPECT_EQ(app::language_of_command(u"language_Deutsch"), u"");
}

// Every key the program's own code looks up has an English text.
TEST(Language, EnglishHoldsEveryKeyTheProgramUses) {
    IsolatedHome home;
    // Reads the English.lng that the build copies beside the program.
    const platform::KeyValueFile english(platform::expand_path_macros(u"%app_path%/English.lng"));
    // Each key missing from English.lng is reported by name, converted to UTF-8 for the failure
    // message.
    for (const char16_t* key : {u"Menu_Language",
                                u"Menu_Help",
                                u"Menu_About",
                                u"Menu_Exit",
                                u"Help_link",
                                u"skin_ProgramName",
                                u"Invalid_media_type",
                                u"Ringtone_will_be_saved",
                                u"Ringtone_will_be_assigned",
                                u"Same_name",
                                u"Replace_existing_file",
                                u"Can't_make_ringtone",
                                u"Empty_name",
                                u"Bad_name",
                                u"Too_long_name",
                                u"LOGO_URL",
                                u"YELK_URL",
                                u"Cancel",
                                u"Start",
                                u"Finish",
                                u"Confirm",
                                u"Select",
                                u"Menu",
                                u"Converting1",
                                u"Converting2",
                                u"menuCut",
                                u"menuCopy",
                                u"menuPaste",
                                u"menuDelete",
                                u"menuSelectAll"})
        EXPECT_TRUE(english.contains(key)) << host::utf16_to_utf8(key);
}
