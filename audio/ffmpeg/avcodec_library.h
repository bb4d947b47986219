#pragma once
// libavcodec (with libavutil, which it loads), loaded when the overview of a
// first Ogg Vorbis song is made: it and the ninety libraries it pulls in cost
// tens of milliseconds to map, which a start-up and most songs never need.
// Only its headers are needed to build; libavformat is never loaded (we read
// the containers ourselves).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <string>

// Every call the wrapper makes.
#define TL_AVCODEC_CALLS(X)   \
    X(avcodec_find_decoder)   \
    X(avcodec_alloc_context3) \
    X(avcodec_open2)          \
    X(avcodec_free_context)   \
    X(avcodec_send_packet)    \
    X(avcodec_receive_frame)  \
    X(avcodec_flush_buffers)  \
    X(av_packet_alloc)        \
    X(av_packet_free)         \
    X(av_frame_alloc)         \
    X(av_frame_free)          \
    X(av_mallocz)             \
    X(av_log_set_level)

namespace audio {

struct AvcodecCalls {
#define TL_MEMBER(name) decltype(&::name) name = nullptr;
    TL_AVCODEC_CALLS(TL_MEMBER)
#undef TL_MEMBER
};

// The calls, or null when the library cannot be loaded
// (`reason` says why). Thread-safe; the library
// is loaded once and stays.
const AvcodecCalls* avcodec_library(std::string* reason = nullptr);

}  // namespace audio
