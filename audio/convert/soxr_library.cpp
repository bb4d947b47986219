/*
 * Binds each libsoxr entry point named in TL_SOXR_CALLS from libsoxr.so.0 into one SoxrCalls
 * table.
 */
#include "audio/convert/soxr_library.h"

#include "host/core/shared_library.h"

namespace audio {

const SoxrCalls* soxr_library(std::string* reason) {
    const auto bind_all = [](host::SharedLibrary& library, SoxrCalls& calls) {
// Each member is looked up by its own name as a string.
#define TL_BIND(name) library.bind(#name, calls.name);
        TL_SOXR_CALLS(TL_BIND)
#undef TL_BIND
    };
    return host::loaded_calls<SoxrCalls>("libsoxr.so.0", bind_all, reason);
}

}  // namespace audio
