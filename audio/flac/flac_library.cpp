/*
 * Binds each libFLAC call named in TL_FLAC_CALLS from the shared library and returns the filled
 * table, or null with a reason.
 */
#include "audio/flac/flac_library.h"

#include "host/core/shared_library.h"

namespace audio {

const FlacCalls* flac_library(std::string* reason) {
    const auto bind_all = [](host::SharedLibrary& library, FlacCalls& calls) {
// Expands to one bind per listed call, so the table and the bindings come from one list.
#define TL_BIND(name) library.bind(#name, calls.name);
        TL_FLAC_CALLS(TL_BIND)
#undef TL_BIND
    };
    return host::loaded_calls<FlacCalls>("libFLAC.so.12", bind_all, reason);
}

}  // namespace audio
