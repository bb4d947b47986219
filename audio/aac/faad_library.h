#pragma once
// faad2, loaded when a first AAC decoder opens: a start-up and most songs
// never need it. Only its header is needed to build.
#include <neaacdec.h>

#include <string>

// Every call the wrapper makes.
#define TL_FAAD_CALLS(X)               \
    X(NeAACDecOpen)                    \
    X(NeAACDecClose)                   \
    X(NeAACDecGetCurrentConfiguration) \
    X(NeAACDecSetConfiguration)        \
    X(NeAACDecInit)                    \
    X(NeAACDecInit2)                   \
    X(NeAACDecDecode)                  \
    X(NeAACDecPostSeekReset)

namespace audio {

struct FaadCalls {
#define TL_MEMBER(name) decltype(&::name) name = nullptr;
    TL_FAAD_CALLS(TL_MEMBER)
#undef TL_MEMBER
};

// The calls, or null when the library cannot be loaded (`reason` says why).
const FaadCalls* faad_library(std::string* reason = nullptr);

}  // namespace audio
