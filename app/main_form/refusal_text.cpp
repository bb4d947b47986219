#include "app/main_form/refusal_text.h"

#include "skin/properties/properties.h"

const char16_t* refusal_reason_key(OpenFailure why) {
    switch (why) {
        case OpenFailure::unreadable:
            return u"Invalid_media_unreadable";
        case OpenFailure::not_audio:
            return u"Invalid_media_not_audio";
        case OpenFailure::unsupported:
            return u"Invalid_media_unsupported";
        case OpenFailure::damaged:
            return u"Invalid_media_damaged";
        case OpenFailure::none:
            break;
    }
    return u"";
}

std::u16string refusal_text(const skinner::Properties& properties, OpenFailure why) {
    std::u16string text = properties.translate(u"Invalid_media_type");
    const std::u16string key = refusal_reason_key(why);
    if (key.empty()) return text;
    // A language file without the key gives no reason rather than the key's name.
    const std::u16string reason = properties.translate(key, u"");
    if (!reason.empty()) text += u"\n" + reason;
    return text;
}
