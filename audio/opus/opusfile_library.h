#pragma once
// opusfile (and with it libopus), loaded when a first Opus file opens: a
// start-up and most songs never need it. Only its header is needed to build.
#include <opusfile.h>

#include <string>

// Every call the wrapper makes.
#define TL_OPUSFILE_CALLS(X) \
    X(op_open_callbacks)     \
    X(op_free)               \
    X(op_head)               \
    X(op_bitrate)            \
    X(op_pcm_total)          \
    X(op_pcm_tell)           \
    X(op_pcm_seek)           \
    X(op_set_dither_enabled) \
    X(op_read_stereo)

namespace audio {

struct OpusfileCalls {
#define TL_MEMBER(name) decltype(&::name) name = nullptr;
    TL_OPUSFILE_CALLS(TL_MEMBER)
#undef TL_MEMBER
};

// The calls, or null when the library cannot be loaded (`reason` says why).
const OpusfileCalls* opusfile_library(std::string* reason = nullptr);

}  // namespace audio
