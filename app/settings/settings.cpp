/*
 * Loads and saves Settings through SettingsFile. The three text values are read and written as
 * they are, while the save options go through the audio parsers and formatters as ASCII text.
 * Loading keeps each option's default when its parser yields nothing, and saving writes only
 * options that differ from a default-constructed SaveOptions.
 */
#include "app/settings/settings.h"

#include "app/settings/settings_file.h"

namespace app {

namespace {

// Settings values are ASCII words and figures; anything else reads as unset.
std::string narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        // One character at or above 0x80 empties the whole value, so it parses as unset instead of
        // as a different value.
        if (c >= 0x80) return {};
        out += static_cast<char>(c);
    }
    return out;
}

std::u16string wide(const std::string& text) {
    // Each byte becomes one UTF-16 unit, which matches the original text only for ASCII.
    return std::u16string(text.begin(), text.end());
}

audio::SaveOptions load_save_options(SettingsFile& file) {
    audio::SaveOptions o;
    auto value = [&](const char16_t* key) { return narrow(file.get(key, u"")); };
    // An option changes only when its parser returns a value; otherwise the SaveOptions default
    // stays.
    if (auto v = audio::fade_from_text(value(u"FadeIn"))) o.fade_in_seconds = *v;
    if (auto v = audio::fade_from_text(value(u"FadeOut"))) o.fade_out_seconds = *v;
    if (auto v = audio::switch_from_text(value(u"Declick"))) o.declick = *v;
    if (auto v = audio::level_from_text(value(u"Level"))) o.level = *v;
    if (auto v = audio::switch_from_text(value(u"InfoFrame"))) o.info_frame = *v;
    return o;
}

}  // namespace

Settings load_settings(const std::u16string& path) {
    SettingsFile file(path);
    Settings settings;
    // get also returns the default for an empty stored value, so an empty "Language" line still
    // yields English.
    settings.language = file.get(u"Language", u"English");
    settings.current_folder = file.get(u"CurrentFolder", u"");
    settings.selected_path = file.get(u"SelectedPath", u"");
    settings.save = load_save_options(file);
    return settings;
}

bool save_settings(const std::u16string& path, const Settings& settings) {
    SettingsFile file(path);
    file.set(u"Language", settings.language);
    file.set(u"CurrentFolder", settings.current_folder);
    file.set(u"SelectedPath", settings.selected_path);
    // Save options at their defaults are left out, as empty values are.
    const audio::SaveOptions& o = settings.save;
    // Comparing against a default-constructed SaveOptions leaves out lines that loading would
    // produce anyway.
    const audio::SaveOptions d;
    if (o.fade_in_seconds != d.fade_in_seconds)
        file.set(u"FadeIn", wide(audio::fade_text(o.fade_in_seconds)));
    if (o.fade_out_seconds != d.fade_out_seconds)
        file.set(u"FadeOut", wide(audio::fade_text(o.fade_out_seconds)));
    if (o.declick != d.declick) file.set(u"Declick", o.declick ? u"1" : u"0");
    if (o.level != d.level) file.set(u"Level", wide(audio::level_text(o.level)));
    if (o.info_frame != d.info_frame) file.set(u"InfoFrame", o.info_frame ? u"1" : u"0");
    // When set stored nothing (all values empty and all options at their defaults), write returns
    // true without touching the old file.
    return file.write();
}

}  // namespace app
