// The shipped language files: every one is a full translation of English.lng,
// read by the program's own dictionary, and names a help document that ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/language/language.h"
#include "host/core/text.h"
#include "platform/services/key_value_file.h"
#include "skin/properties/properties.h"
#include "skin/test_skins.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Dictionary = std::map<std::u16string, std::u16string>;

namespace {

// Reads the whole file as raw bytes in binary mode, so the UTF-8 check below sees exactly the
// bytes that ship, with no line endings changed.
std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The shipped files are UTF-8 (the host's ANSI code page), so they must
// survive a strict round trip: a stray Latin-1 byte would show as a wrong letter.
Dictionary dictionary_of(const fs::path& path) {
    const std::string bytes = bytes_of(path);
    // Decoding to UTF-16 and encoding back must give the same bytes; a failure here is only
    // recorded, so parsing goes on and the key checks still report for this file.
    EXPECT_EQ(host::utf16_to_utf8(host::utf8_to_utf16(bytes)), bytes)
        << path << " is not valid UTF-8";
    // The dictionary is parsed from the ANSI conversion, the path the program itself takes, so the
    // test reads the file as the program would.
    return platform::KeyValueFile::parse(host::ansi_to_wide(bytes));
}

std::map<std::string, Dictionary> shipped_languages() {
    std::map<std::string, Dictionary> languages;
    // Entries are keyed by file stem, so "Deutsch.lng" becomes "Deutsch", and files with other
    // extensions are ignored.
    for (const auto& entry : fs::directory_iterator(TL_LANG_DIR))
        if (entry.path().extension() == ".lng")
            languages[entry.path().stem().string()] = dictionary_of(entry.path());
    return languages;
}

}  // namespace

TEST(Translations, EveryLanguageHasExactlyTheKeysOfEnglishWithRealTexts) {
    const auto languages = shipped_languages();
    ASSERT_TRUE(languages.count("English"));
    const Dictionary& english = languages.at("English");
    // A floor of more than 30 keys stops an English.lng that parsed to almost nothing from letting
    // every other language pass.
    ASSERT_GT(english.size(), 30u);
    for (const char* name : {"Deutsch", "Français", "Español", "Русский"})
        EXPECT_TRUE(languages.count(name)) << name << ".lng is missing";

    for (const auto& [name, dictionary] : languages) {
        size_t translated = 0;
        for (const auto& [key, text] : english) {
            const auto found = dictionary.find(key);
            // A missing key is reported and skipped, so one gap does not stop the checks for the
            // remaining keys.
            if (found == dictionary.end()) {
                ADD_FAILURE() << name << ".lng lacks " << host::utf16_to_utf8(key);
                continue;
            }
            // Emptiness must match: a translation may neither drop a text nor fill one that
            // English leaves blank.
            EXPECT_EQ(found->second.empty(), text.empty())
                << name << ".lng: " << host::utf16_to_utf8(key);
            // This counts keys whose text differs from English, so English itself always counts
            // zero.
            if (found->second != text) ++translated;
        }
        // The reverse direction: any key that English lacks is a stray.
        for (const auto& [key, text] : dictionary)
            EXPECT_TRUE(english.count(key))
                << name << ".lng has " << host::utf16_to_utf8(key) << ", which English.lng lacks";
        // Names, addresses and "OK" stay alike; the sentences must not.
        if (name != "English") {
            // More than half of the texts must differ; with 40 English keys, 21 changed texts pass
            // and 20 fail.
            EXPECT_GT(translated * 2, english.size()) << name << ".lng is mostly English";
        }
    }
}

TEST(Translations, EachLanguageNamesItsOwnHelpDocumentAndEveryDocumentIsNamed) {
    std::set<std::u16string> named;
    for (const auto& [name, dictionary] : shipped_languages()) {
        // ASSERT ends the whole test at the first language without a Help_link key.
        const auto link = dictionary.find(u"Help_link");
        ASSERT_NE(link, dictionary.end()) << name;
        // The link is taken as a file name inside the help folder and must name an existing
        // regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::path(TL_HELP_DIR) / host::utf16_to_utf8(link->second)))
            << name << ".lng names " << host::utf16_to_utf8(link->second);
        // set::insert returns false for a duplicate, so two languages naming the same document
        // fail here.
        EXPECT_TRUE(named.insert(link->second).second)
            << name << ".lng shares its help document with another language";
    }
    // The reverse direction: each file in the help folder must be named by some language.
    for (const auto& entry : fs::directory_iterator(TL_HELP_DIR))
        EXPECT_TRUE(named.count(host::utf8_to_utf16(entry.path().filename().string())))
            << entry.path() << " is named by no language";
}

// Through the program's own lookup: a language name that is not ASCII finds
// its file beside the program, and the texts switch.
TEST(Translations, ALanguageIsLoadedByItsNameBesideTheProgram) {
    // This skin has one resolution and empty forms, which is enough to build the Properties that
    // translate() reads.
    testing_support::IsolatedHome home;
    skin_tests::write_bytes(home.root() / "t.skin", skin_tests::compile_skin(R"({
      "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
      "pictures": [], "fonts": [], "forms": {}, "kinds": {}})"));
    skinner::Properties properties(u"\\t.skin", host::Size{480, 640}, host::Size{0, 0});
    const struct {
        const char16_t* language;
        const char16_t* cancel;
    } cases[] = {{u"Русский", u"Отмена"},
                 {u"Français", u"Annuler"},
                 {u"Deutsch", u"Abbrechen"},
                 {u"Español", u"Cancelar"},
                 {u"English", u"Cancel"}};
    // Each load replaces the one before it, so ending on English checks that the texts switch
    // back, not only that the first load worked.
    for (const auto& c : cases) {
        ASSERT_TRUE(app::load_language_by_name(properties, c.language));
        EXPECT_EQ(properties.translate(u"Cancel"), c.cancel);
    }
    // Each tested name, the non-ASCII ones included, must also appear in the list of languages the
    // program offers.
    const auto names = app::language_names();
    for (const auto& c : cases)
        EXPECT_NE(std::find(names.begin(), names.end(), c.language), names.end());
}
