/*
 * Maps each open failure kind to the clause the cutter prints after "no reader accepts FILE:",
 * with one fixed text per case.
 */
#include "tools/tunelathe_cut/refusal_reason.h"

namespace cut {

std::string refusal_reason(audio::OpenFailure why) {
    switch (why) {
        case audio::OpenFailure::unreadable:
            return "the file could not be read";
        case audio::OpenFailure::not_audio:
            return "it is not an audio file";
        case audio::OpenFailure::unsupported:
            return "its format or codec is not one tunelathe-cut reads";
        case audio::OpenFailure::damaged:
            return "the file is damaged";
        case audio::OpenFailure::none:
            break;
    }
    // Reached for none and for any value outside the listed cases.
    return "no reader accepts it";
}

}  // namespace cut
