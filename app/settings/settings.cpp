#include "app/settings/settings.h"

#include "app/settings/settings_file.h"

Settings load_settings(const std::u16string& path) {
    SettingsFile file(path);
    Settings settings;
    settings.language = file.get(u"Language", u"English");
    settings.current_folder = file.get(u"CurrentFolder", u"");
    settings.selected_path = file.get(u"SelectedPath", u"");
    return settings;
}

bool save_settings(const std::u16string& path, const Settings& settings) {
    SettingsFile file(path);
    file.set(u"Language", settings.language);
    file.set(u"CurrentFolder", settings.current_folder);
    file.set(u"SelectedPath", settings.selected_path);
    return file.write();
}
