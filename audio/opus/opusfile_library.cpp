/*
 * Binds every call named in TL_OPUSFILE_CALLS from libopusfile.so.0 into one OpusfileCalls table
 * through host::loaded_calls, or yields null and a reason.
 */
#include "audio/opus/opusfile_library.h"

#include "host/core/shared_library.h"

namespace audio {

const OpusfileCalls* opusfile_library(std::string* reason) {
    const auto bind_all = [](host::SharedLibrary& library, OpusfileCalls& calls) {
#define TL_BIND(name) library.bind(#name, calls.name);
        TL_OPUSFILE_CALLS(TL_BIND)
#undef TL_BIND
    };
    return host::loaded_calls<OpusfileCalls>("libopusfile.so.0", bind_all, reason);
}

}  // namespace audio
