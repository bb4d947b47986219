#pragma once
// Language files: "<name>.lng" key-value texts in the program's folder, the
// language submenu of the main menu and the "Language_" commands it sends.
// User-interface thread only.
#include <string>
#include <string_view>
#include <vector>

#include "skin/controls/menu_item.h"

namespace skinner {
class Properties;
}

namespace app {

// The file a language name stands for: the name itself when it is an existing
// path (macros expanded), else "%app_path%/<name>.lng" when that exists, else
// "%app_path%/English.lng".
std::u16string language_file(const std::u16string& name);

// Loads the language into the properties; on failure the previous dictionary
// stays and false is returned. On success every form using the properties
// reads its texts again.
bool load_language_by_name(skinner::Properties& properties, const std::u16string& name);

// The names of the "*.lng" files in the program's folder (the file names
// without their extension), sorted by UTF-16 code units (case counts).
std::vector<std::u16string> language_names();

// Appends to `menu` the submenu "Language" with the given caption and one
// entry "Language_<name>" per language file, the current one checked; adds
// nothing when there is no language file.
void add_language_menu(skinner::MenuItem& menu, const std::u16string& caption,
                       const std::u16string& current);

// The language a command chooses ("Language_Deutsch" gives "Deutsch"), or
// empty when the command is no language choice.
std::u16string language_of_command(std::u16string_view command);

}  // namespace app
