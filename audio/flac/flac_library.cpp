#include "audio/flac/flac_library.h"

#include "host/core/shared_library.h"

namespace audio {

const FlacCalls* flac_library(std::string* reason) {
    static std::string failure;
    static const FlacCalls* const loaded = []() -> const FlacCalls* {
        host::SharedLibrary library("libFLAC.so.12");
        static FlacCalls calls;
#define TL_BIND(name) library.bind(#name, calls.name);
        TL_FLAC_CALLS(TL_BIND)
#undef TL_BIND
        if (library.ok()) return &calls;
        failure = library.reason();
        return nullptr;
    }();
    if (!loaded && reason) *reason = failure;
    return loaded;
}

}  // namespace audio
