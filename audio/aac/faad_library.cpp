/*
 * Binds each call named in TL_FAAD_CALLS from the faad2 shared library into one FaadCalls table
 * through host::loaded_calls.
 */
#include "audio/aac/faad_library.h"

#include "host/core/shared_library.h"

namespace audio {

const FaadCalls* faad_library(std::string* reason) {
    const auto bind_all = [](host::SharedLibrary& library, FaadCalls& calls) {
#define TL_BIND(name) library.bind(#name, calls.name);
        TL_FAAD_CALLS(TL_BIND)
#undef TL_BIND
    };
    return host::loaded_calls<FaadCalls>("libfaad.so.2", bind_all, reason);
}

}  // namespace audio
