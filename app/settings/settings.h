#pragma once
// The three things the program remembers between runs, and the main form's
// read and write of them through the settings file.
#include <string>

struct Settings {
    std::u16string language = u"English";  // the language name ("Language")
    std::u16string current_folder;         // the browser's folder ("CurrentFolder")
    std::u16string selected_path;          // the browser's selected item ("SelectedPath")
};

// Reads the file once; a missing key or file gives the defaults above.
Settings load_settings(const std::u16string& path);

// Replaces the file with the "Language", "CurrentFolder" and "SelectedPath"
// lines, in that order, leaving out empty values; a save that stores nothing
// leaves the old file as it was. False when the file could not be replaced.
bool save_settings(const std::u16string& path, const Settings& settings);
