/*
 * Builds the cannot-be-played message from the language file: the general sentence, plus a reason
 * line chosen by the kind of open failure.
 */
#include "app/main_form/refusal_text.h"

#include "skin/properties/properties.h"

namespace app {

const char16_t* refusal_reason_key(audio::OpenFailure why) {
    switch (why) {
        case audio::OpenFailure::unreadable:
            return u"Invalid_media_unreadable";
        case audio::OpenFailure::not_audio:
            return u"Invalid_media_not_audio";
        case audio::OpenFailure::unsupported:
            return u"Invalid_media_unsupported";
        case audio::OpenFailure::damaged:
            return u"Invalid_media_damaged";
        case audio::OpenFailure::none:
            break;
    }
    // OpenFailure::none and any value outside the listed cases end here. The empty key makes
    // refusal_text return the general sentence alone.
    return u"";
}

std::u16string refusal_text(const skinner::Properties& properties, audio::OpenFailure why) {
    std::u16string text = properties.translate(u"Invalid_media_type");
    const std::u16string key = refusal_reason_key(why);
    if (key.empty()) return text;
    // A language file without the key gives no reason rather than the key's name.
    const std::u16string reason = properties.translate(key, u"");
    if (!reason.empty()) text += u"\n" + reason;
    return text;
}

}  // namespace app
