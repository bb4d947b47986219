/*
 * Maps language names to ".lng" files and builds the language submenu from them. language_file
 * tries three places in turn: the name as an existing path, then "<name>.lng" in %app_path%, then
 * English.lng. load_language_by_name passes that file to the properties. language_names gathers
 * the base names of the files the walk reports and sorts them. add_language_menu turns each name
 * into a command "Language_<name>", and language_of_command strips that prefix again so the chosen
 * entry can be loaded by name.
 */
#include "app/language/language.h"

#include <algorithm>

#include "platform/services/file_system.h"
#include "platform/services/path_macros.h"
#include "skin/properties/properties.h"

namespace app {

using platform::exists;
}  // namespace app

namespace app {

namespace {

constexpr std::u16string_view kCommandPrefix = u"Language_";

class LanguageFiles : public platform::FolderVisitor {
public:
    bool on_file(const std::u16string& path) override {
        names.push_back(platform::base_name(path));
        return true;
    }
    bool on_folder(const std::u16string&) override { return true; }

    std::vector<std::u16string> names;
};

}  // namespace

std::u16string language_file(const std::u16string& name) {
    // An empty name skips both lookups and lands on English.lng. A name that already exists as a
    // path is used as it is, only macro-expanded.
    if (!name.empty() && exists(name)) return platform::expand_path_macros(name);
    const std::u16string named = platform::expand_path_macros(u"%app_path%/" + name + u".lng");
    if (!name.empty() && exists(named)) return named;
    return platform::expand_path_macros(u"%app_path%/English.lng");
}

bool load_language_by_name(skinner::Properties& properties, const std::u16string& name) {
    return properties.load_language(language_file(name));
}

std::vector<std::u16string> language_names() {
    LanguageFiles files;
    platform::walk(files, platform::expand_path_macros(u"%app_path%"), u"*.lng", u"*", false);
    std::sort(files.names.begin(), files.names.end());
    return files.names;
}

void add_language_menu(skinner::MenuItem& menu, const std::u16string& caption,
                       const std::u16string& current) {
    const std::vector<std::u16string> names = language_names();
    if (names.empty()) return;
    skinner::MenuItem submenu(u"Language", caption);
    for (const std::u16string& name : names) {
        // The prefix marks the command id only, and the caption is the bare name: "Deutsch" gives
        // id "Language_Deutsch" with caption "Deutsch".
        skinner::MenuItem entry(std::u16string(kCommandPrefix) + name, name);
        entry.checked = name == current;
        // The submenu and every entry share the parent menu's target.
        entry.target = menu.target;
        submenu.children.push_back(std::move(entry));
    }
    submenu.target = menu.target;
    menu.children.push_back(std::move(submenu));
}

std::u16string language_of_command(std::u16string_view command) {
    // The bare prefix "Language_" also yields empty, and callers treat empty as no language
    // choice.
    if (!command.starts_with(kCommandPrefix)) return {};
    return std::u16string(command.substr(kCommandPrefix.size()));
}

}  // namespace app
