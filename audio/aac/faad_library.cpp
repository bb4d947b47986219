#include "audio/aac/faad_library.h"

#include "host/core/shared_library.h"

namespace audio {

const FaadCalls* faad_library(std::string* reason) {
    static std::string failure;
    static const FaadCalls* const loaded = []() -> const FaadCalls* {
        host::SharedLibrary library("libfaad.so.2");
        static FaadCalls calls;
#define TL_BIND(name) library.bind(#name, calls.name);
        TL_FAAD_CALLS(TL_BIND)
#undef TL_BIND
        if (library.ok()) return &calls;
        failure = library.reason();
        return nullptr;
    }();
    if (!loaded && reason) *reason = failure;
    return loaded;
}

}  // namespace audio
