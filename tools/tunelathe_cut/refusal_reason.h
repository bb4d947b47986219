#pragma once
// Why an input was refused, as the cutter's messages say it.
#include <string>

#include "audio/flow/open_failure.h"

namespace cut {

// "it is not an audio file", "the file is damaged" ... for a refusal of kind
// `why` as open_audio_source reports it.
std::string refusal_reason(audio::OpenFailure why);

}  // namespace cut
