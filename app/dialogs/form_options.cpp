/*
 * Edits a copy of the given save options through buttons that each step one choice. Each click
 * handler changes chosen_ and then calls show_choices, which rebuilds every caption from the
 * translated words. given_ stays untouched, so a cancelled form can hand it back.
 */
#include "app/dialogs/form_options.h"

#include <algorithm>
#include <iterator>

#include "skin/properties/properties.h"

namespace app {

namespace {

std::u16string widen(const std::string& text) {
    // Each char becomes one UTF-16 unit, so only ASCII text keeps its meaning.
    return std::u16string(text.begin(), text.end());
}

}  // namespace

FormOptions::FormOptions(skinner::Form* owner, skinner::Properties& properties,
                         const audio::SaveOptions& options)
    : Dialog(owner, properties, u"FormOptions"),
      properties_(properties),
      given_(options),
      chosen_(options) {
    fade_in_.on_click = [this] {
        chosen_.fade_in_seconds = next_fade(chosen_.fade_in_seconds);
        show_choices();
    };
    fade_out_.on_click = [this] {
        chosen_.fade_out_seconds = next_fade(chosen_.fade_out_seconds);
        show_choices();
    };
    level_.on_click = [this] {
        chosen_.level = next_level(chosen_.level);
        show_choices();
    };
    declick_.on_click = [this] {
        chosen_.declick = !chosen_.declick;
        show_choices();
    };
    exact_length_.on_click = [this] {
        // The exact-length button toggles the info_frame flag.
        chosen_.info_frame = !chosen_.info_frame;
        show_choices();
    };
    ok_.on_click = [this] { accept(); };
    cancel_.on_click = [this] { finish(DialogResult::cancel); };
    show_choices();
    fade_in_.set_focus();
}

double FormOptions::next_fade(double seconds) {
    const auto* at =
        std::find(std::begin(audio::kFadeChoices), std::end(audio::kFadeChoices), seconds);
    // The last value, or one not in the list, wraps to the first entry. For example, stepping from
    // 2 gives 3, and stepping from 3 gives kFadeChoices[0].
    if (at == std::end(audio::kFadeChoices) || at + 1 == std::end(audio::kFadeChoices))
        return audio::kFadeChoices[0];
    return *(at + 1);
}

audio::SaveOptions::Level FormOptions::next_level(audio::SaveOptions::Level level) {
    switch (level) {
        case audio::SaveOptions::Level::normal:
            return audio::SaveOptions::Level::louder;
        case audio::SaveOptions::Level::louder:
            return audio::SaveOptions::Level::unchanged;
        case audio::SaveOptions::Level::unchanged:
            break;
    }
    // Unchanged, and any value not listed, falls through to Normal.
    return audio::SaveOptions::Level::normal;
}

std::u16string FormOptions::fade_caption(skinner::Properties& properties, double seconds) {
    // Zero is shown as the Off word instead of a figure.
    if (seconds == 0) return properties.translate(u"txtOff", u"Off");
    std::u16string figure = widen(audio::fade_text(seconds));
    // The first '.' in the figure is replaced by the language's decimal point. For example, "0.5"
    // becomes "0,5 s" where that word is a comma.
    if (const size_t point = figure.find(u'.'); point != std::u16string::npos)
        figure.replace(point, 1, properties.translate(u"txtDecimalPoint", u"."));
    return figure + u" " + properties.translate(u"txtSecondsUnit", u"s");
}

void FormOptions::show_choices() {
    auto& p = properties_;
    const auto line = [&](const char16_t* key, const char16_t* fallback,
                          const std::u16string& value) {
        return p.translate(key, fallback) + u": " + value;
    };
    const auto on_off = [&](bool on) {
        return on ? p.translate(u"txtOn", u"On") : p.translate(u"txtOff", u"Off");
    };
    // Normal is the caption for any level other than Louder and Unchanged.
    const char16_t* level_key = chosen_.level == audio::SaveOptions::Level::louder ? u"txtLouder"
                                : chosen_.level == audio::SaveOptions::Level::unchanged
                                    ? u"txtUnchanged"
                                    : u"txtNormal";
    fade_in_.set_text(line(u"txtFadeIn", u"Fade in", fade_caption(p, chosen_.fade_in_seconds)));
    fade_out_.set_text(line(u"txtFadeOut", u"Fade out", fade_caption(p, chosen_.fade_out_seconds)));
    // The level word is translated with no fallback text, unlike the other labels.
    level_.set_text(line(u"txtLevel", u"Level", p.translate(level_key)));
    declick_.set_text(line(u"txtDeclick", u"De-click", on_off(chosen_.declick)));
    exact_length_.set_text(line(u"txtExactLength", u"Exact length", on_off(chosen_.info_frame)));
}

}  // namespace app
