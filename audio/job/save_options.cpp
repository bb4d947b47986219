/*
 * Converts save options to and from the texts used in settings files and on the command line, and
 * builds the save panel's summary line. The readers return nothing for unknown text rather than a
 * default.
 */
#include "audio/job/save_options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace audio {

namespace {

// Only `a` is folded to lower case, so `b` must be given in lower case: "LOUDER" matches "louder",
// but nothing matches when `b` is "Louder".
bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

SaveOptions SaveOptions::plain() {
    SaveOptions options;
    options.declick = false;
    options.info_frame = false;
    return options;
}

std::optional<double> fade_from_text(std::string_view text) {
    if (same_text(text, "off")) return 0.0;
    // These are the exact texts fade_text writes, plus ".5".
    for (double choice : kFadeChoices)
        if (text == fade_text(choice) || (choice == 0.5 && text == ".5")) return choice;
    // "1.0", "2.00" and the like.
    std::string copy(text);
    char* end = nullptr;
    const double value = copy.empty() ? -1 : std::strtod(copy.c_str(), &end);
    // The text is accepted only when strtod used all of it and it starts with a digit: "2.00"
    // reads as 2, while " 2", "+2" and "2s" are refused. The value must equal a choice exactly, so
    // "1.5" gives nothing.
    if (end && *end == '\0' && !copy.empty() && std::isdigit(static_cast<unsigned char>(copy[0])))
        for (double choice : kFadeChoices)
            if (value == choice) return choice;
    return std::nullopt;
}

std::string fade_text(double seconds) {
    if (seconds == 0.5) return "0.5";
    // Other values are rounded to whole seconds: 2 gives "2" and 2.6 gives "3".
    return std::to_string(static_cast<int>(std::lround(seconds)));
}

std::optional<SaveOptions::Level> level_from_text(std::string_view text) {
    for (auto level :
         {SaveOptions::Level::normal, SaveOptions::Level::louder, SaveOptions::Level::unchanged})
        if (same_text(text, level_text(level))) return level;
    return std::nullopt;
}

const char* level_text(SaveOptions::Level level) {
    switch (level) {
        case SaveOptions::Level::louder:
            return "louder";
        case SaveOptions::Level::unchanged:
            return "unchanged";
        // Any other value, normal included, reads as "normal".
        default:
            return "normal";
    }
}

std::optional<bool> switch_from_text(std::string_view text) {
    for (const char* yes : {"1", "on", "yes", "true"})
        if (same_text(text, yes)) return true;
    for (const char* no : {"0", "off", "no", "false"})
        if (same_text(text, no)) return false;
    return std::nullopt;
}

std::u16string save_options_summary(const SaveOptions& options, const SaveOptionsWords& words) {
    auto figure = [&](double seconds) {
        std::u16string text = widen(fade_text(seconds));
        const size_t point = text.find(u'.');
        // For example, with a decimal comma, 0.5 shows as "0,5".
        if (point != std::u16string::npos) text.replace(point, 1, words.decimal_point);
        return text;
    };
    std::u16string line;
    const double in = options.fade_in_seconds, out = options.fade_out_seconds;
    if (in == 0 && out == 0) {
        line = words.no_fade;
    } else {
        line = words.fade + u' ' + figure(in);
        // The out figure is shown only when it differs: in 1 and out 2 give "Fade 1 s / 2 s", in 0
        // and out 2 give "Fade 0 s / 2 s", and both 1 give "Fade 1 s".
        if (out != in) line += u" " + words.seconds + u" / " + figure(out);
        line += u' ' + words.seconds;
    }
    // The normal level adds nothing to the line.
    if (options.level == SaveOptions::Level::louder) line += u", " + words.louder;
    if (options.level == SaveOptions::Level::unchanged) line += u", " + words.unchanged;
    return line;
}

}  // namespace audio
