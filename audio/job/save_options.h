#pragma once
// SaveOptions: how a ringtone is shaped on its way into the MP3 file, and
// their texts in the settings file and on the command line.
//
// A default SaveOptions is what a user gets out of the box: no fades, the
// 10 ms de-click ramps at both ends, the peak normalisation, and an Info
// frame so that players honour the exact length. The conversion job itself
// starts from SaveOptions::plain() (bare frames, no ramps) unless its owner
// sets options.
#include <optional>
#include <string>
#include <string_view>

namespace audio {

struct SaveOptions {
    // Seconds of the fade at each end: 0 (off), 0.5, 1, 2 or 3. A fade longer
    // than half the fragment is shortened to half.
    double fade_in_seconds = 0, fade_out_seconds = 0;
    // 10 ms raised-cosine ramps at both ends, so the ring neither starts nor
    // stops with a click.
    bool declick = true;
    // normal: the loudest moment raised to 75 % of full scale when quieter;
    // louder: the integrated loudness set to -12 LUFS under a true-peak
    // limiter; unchanged: no gain at all.
    enum class Level { normal, louder, unchanged } level = Level::normal;
    // An "Info" frame with the encoder's delay and padding leads the file.
    bool info_frame = true;

    // The job's behaviour before these options existed: bare frames, no ramps.
    static SaveOptions plain();
    bool operator==(const SaveOptions&) const = default;
};

// The fade lengths a user may choose, in seconds, "off" first.
inline constexpr double kFadeChoices[] = {0, 0.5, 1, 2, 3};

// "0", "0.5", "1", "2", "3" <-> seconds; "off" also reads as 0. Anything
// else (another number included) gives nothing.
std::optional<double> fade_from_text(std::string_view text);
std::string fade_text(double seconds);

// "normal", "louder", "unchanged" (any case) <-> Level.
std::optional<SaveOptions::Level> level_from_text(std::string_view text);
const char* level_text(SaveOptions::Level level);

// "1"/"0", also "on"/"off", "yes"/"no", "true"/"false" (any case).
std::optional<bool> switch_from_text(std::string_view text);

// The words the save panel's summary line is made of, in the user's language
// (the language files' keys in brackets).
struct SaveOptionsWords {
    std::u16string fade;                  // "Fade" (txtFade)
    std::u16string seconds;               // "s" (txtSecondsUnit)
    std::u16string no_fade;               // "No fade" (txtNoFade)
    std::u16string louder;                // "Louder" (txtLouder)
    std::u16string unchanged;             // "Level unchanged" (txtLevelUnchanged)
    std::u16string decimal_point = u".";  // (txtDecimalPoint)
};

// One line for the save panel, such as "Fade 1 s / 2 s, Louder" or "No fade":
// the fades (in / out; one figure when both are the same, "off" shown as 0),
// then the level when it is not the normal one. The de-click ramps and the
// Info frame are on by default and not named.
std::u16string save_options_summary(const SaveOptions& options, const SaveOptionsWords& words);

}  // namespace audio
