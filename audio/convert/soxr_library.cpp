#include "audio/convert/soxr_library.h"

#include "host/core/shared_library.h"

namespace audio {

const SoxrCalls* soxr_library(std::string* reason) {
    static std::string failure;
    static const SoxrCalls* const loaded = []() -> const SoxrCalls* {
        host::SharedLibrary library("libsoxr.so.0");
        static SoxrCalls calls;
#define TL_SOXR_BIND(name) library.bind(#name, calls.name);
        TL_SOXR_CALLS(TL_SOXR_BIND)
#undef TL_SOXR_BIND
        if (library.ok()) return &calls;
        failure = library.reason();
        return nullptr;
    }();
    if (!loaded && reason) *reason = failure;
    return loaded;
}

}  // namespace audio
