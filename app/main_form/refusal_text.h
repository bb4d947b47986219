#pragma once
// The message shown for a file that cannot be played: the general sentence
// ("Invalid_media_type"), then on the next line why, as far as the readers
// could tell, in the current language.
#include <string>

#include "audio/flow/open_failure.h"

namespace skinner {
class Properties;
}

namespace app {

// The text of the "cannot be played" message for a refusal of kind `why`; the
// general sentence alone for none.
std::u16string refusal_text(const skinner::Properties& properties, audio::OpenFailure why);

// The language key of the reason line for `why`; empty for none.
const char16_t* refusal_reason_key(audio::OpenFailure why);

}  // namespace app
