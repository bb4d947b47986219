#include "audio/ffmpeg/avcodec_library.h"

#include "host/core/shared_library.h"

namespace audio {

const AvcodecCalls* avcodec_library(std::string* reason) {
    const auto bind_all = [](host::SharedLibrary& library, AvcodecCalls& calls) {
#define TL_BIND(name) library.bind(#name, calls.name);
        TL_AVCODEC_CALLS(TL_BIND)
#undef TL_BIND
        // Damaged songs make the decoder complain on standard error; the
        // outcome is ours to report. (The level is the whole process's, and
        // nothing else here uses the library.)
        if (calls.av_log_set_level) calls.av_log_set_level(AV_LOG_QUIET);
    };
    // The soname carries the major version, so the structures are laid out
    // as the headers we were built with say.
    return host::loaded_calls<AvcodecCalls>("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
                                            bind_all, reason);
}

}  // namespace audio
