#include "tools/tunelathe_cut/refusal_reason.h"

namespace cut {

std::string refusal_reason(OpenFailure why) {
    switch (why) {
        case OpenFailure::unreadable:
            return "the file could not be read";
        case OpenFailure::not_audio:
            return "it is not an audio file";
        case OpenFailure::unsupported:
            return "its format or codec is not one tunelathe-cut reads";
        case OpenFailure::damaged:
            return "the file is damaged";
        case OpenFailure::none:
            break;
    }
    return "no reader accepts it";
}

}  // namespace cut
