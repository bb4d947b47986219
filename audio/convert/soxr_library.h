#pragma once
// libsoxr, loaded when a first resampler is made: most start-ups and songs
// never resample, and the library brings the OpenMP runtime with it. Only its
// header is needed to build.
#include <soxr.h>

#include <string>

// Every libsoxr call the resampler makes.
#define TL_SOXR_CALLS(X) \
    X(soxr_create)       \
    X(soxr_delete)       \
    X(soxr_process)      \
    X(soxr_clear)        \
    X(soxr_io_spec)      \
    X(soxr_quality_spec) \
    X(soxr_runtime_spec)

namespace audio {

struct SoxrCalls {
#define TL_SOXR_MEMBER(name) decltype(&::name) name = nullptr;
    TL_SOXR_CALLS(TL_SOXR_MEMBER)
#undef TL_SOXR_MEMBER
};

// The calls, or null when the library cannot be loaded (`reason` says why).
const SoxrCalls* soxr_library(std::string* reason = nullptr);

}  // namespace audio
