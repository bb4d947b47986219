#pragma once
// libFLAC, loaded when a first FLAC file opens: a start-up and most songs
// never need it. Only its header is needed to build.
#include <FLAC/stream_decoder.h>

#include <string>

// Every call the wrapper makes.
#define TL_FLAC_CALLS(X)                                  \
    X(FLAC__stream_decoder_new)                           \
    X(FLAC__stream_decoder_delete)                        \
    X(FLAC__stream_decoder_finish)                        \
    X(FLAC__stream_decoder_flush)                         \
    X(FLAC__stream_decoder_init_stream)                   \
    X(FLAC__stream_decoder_init_ogg_stream)               \
    X(FLAC__stream_decoder_process_until_end_of_metadata) \
    X(FLAC__stream_decoder_process_single)                \
    X(FLAC__stream_decoder_skip_single_frame)             \
    X(FLAC__stream_decoder_seek_absolute)                 \
    X(FLAC__stream_decoder_get_state)                     \
    X(FLAC__stream_decoder_get_channels)                  \
    X(FLAC__stream_decoder_get_sample_rate)               \
    X(FLAC__stream_decoder_get_blocksize)

namespace audio {

struct FlacCalls {
#define TL_MEMBER(name) decltype(&::name) name = nullptr;
    TL_FLAC_CALLS(TL_MEMBER)
#undef TL_MEMBER
};

// The calls, or null when the library cannot be loaded (`reason` says why).
const FlacCalls* flac_library(std::string* reason = nullptr);

}  // namespace audio
