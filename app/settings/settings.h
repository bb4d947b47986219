#pragma once
// What the program remembers between runs, and the main form's
// read and write of them through the settings file.
#include <string>

#include "audio/job/save_options.h"

namespace app {

struct Settings {
    std::u16string language = u"English";  // the language name ("Language")
    std::u16string current_folder;         // the browser's folder ("CurrentFolder")
    std::u16string selected_path;          // the browser's selected item ("SelectedPath")
    // How ringtones are saved: "FadeIn" and "FadeOut" (seconds: 0, 0.5, 1, 2,
    // 3), "Declick" and "InfoFrame" (1 or 0), "Level" (normal, louder,
    // unchanged). A missing or unreadable value keeps the default.
    audio::SaveOptions save = {};
};

// Reads the file once; a missing key or file gives the defaults above.
Settings load_settings(const std::u16string& path);

// Replaces the file with the "Language", "CurrentFolder" and "SelectedPath"
// lines, in that order, leaving out empty values, then the save options'
// that differ from their defaults; a save that stores nothing
// leaves the old file as it was. False when the file could not be replaced.
bool save_settings(const std::u16string& path, const Settings& settings);

}  // namespace app
