#include "audio/opus/opusfile_library.h"

#include "host/core/shared_library.h"

namespace audio {

const OpusfileCalls* opusfile_library(std::string* reason) {
    static std::string failure;
    static const OpusfileCalls* const loaded = []() -> const OpusfileCalls* {
        host::SharedLibrary library("libopusfile.so.0");
        static OpusfileCalls calls;
#define TL_BIND(name) library.bind(#name, calls.name);
        TL_OPUSFILE_CALLS(TL_BIND)
#undef TL_BIND
        if (library.ok()) return &calls;
        failure = library.reason();
        return nullptr;
    }();
    if (!loaded && reason) *reason = failure;
    return loaded;
}

}  // namespace audio
