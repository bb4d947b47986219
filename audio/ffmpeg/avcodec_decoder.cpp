/*
 * Wraps one libavcodec audio decoder reached through the loaded call table. open() finds the
 * decoder, allocates the context, packet and frame, and gives the context a zero-padded copy of
 * the setup bytes. The header's decode() then calls send() for one packet and receive() until no
 * frame is ready. open_ is set only after every step succeeded, so send() and flush() do nothing
 * on a half-built decoder, while the destructor frees whatever was allocated.
 */
#include "audio/ffmpeg/avcodec_decoder.h"

#include <cstring>

#include "audio/ffmpeg/avcodec_library.h"

namespace audio {

namespace {

// The library's calls; only reached once open() found the library.
const AvcodecCalls& avcodec() {
    return *avcodec_library();
}

AVCodecID id_of(AvcodecDecoder::Codec codec) {
    switch (codec) {
        case AvcodecDecoder::Codec::vorbis:
            return AV_CODEC_ID_VORBIS;
    }
    return AV_CODEC_ID_NONE;
}

}  // namespace

// Each part is freed only if it was allocated, so the call table is reached only when open() had
// loaded it.
AvcodecDecoder::~AvcodecDecoder() {
    if (frame_) avcodec().av_frame_free(&frame_);
    if (packet_) avcodec().av_packet_free(&packet_);
    if (context_) avcodec().avcodec_free_context(&context_);
}

bool AvcodecDecoder::open(Codec codec_of, const std::vector<uint8_t>& setup, std::string& reason) {
    // A second open would overwrite the live context, so it is refused.
    if (context_) {
        reason = "libavcodec: the decoder is open already";
        return false;
    }
    const AvcodecCalls* calls = avcodec_library(&reason);
    if (!calls) return false;
    const AVCodec* codec = calls->avcodec_find_decoder(id_of(codec_of));
    if (!codec) {
        reason = "libavcodec: no decoder for the codec";
        return false;
    }
    context_ = calls->avcodec_alloc_context3(codec);
    packet_ = calls->av_packet_alloc();
    frame_ = calls->av_frame_alloc();
    if (!context_ || !packet_ || !frame_) {
        reason = "libavcodec: out of memory";
        return false;
    }
    // The context owns its setup bytes (it frees them with the library's
    // allocator), and the decoder reads a little past their end.
    auto* extradata =
        static_cast<uint8_t*>(calls->av_mallocz(setup.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!extradata) {
        reason = "libavcodec: out of memory";
        return false;
    }
    if (!setup.empty()) std::memcpy(extradata, setup.data(), setup.size());
    context_->extradata = extradata;
    context_->extradata_size = static_cast<int>(setup.size());
    context_->thread_count = 1;
    if (calls->avcodec_open2(context_, codec, nullptr) < 0) {
        reason = "libavcodec: the decoder refused the stream's setup";
        return false;
    }
    open_ = true;
    return true;
}

bool AvcodecDecoder::send(const uint8_t* data, size_t size) {
    // Refuses sizes whose padded length would overflow the int size field.
    if (!open_ || size == 0 || size > INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE) return false;
    // The decoder's bit reader may look a few bytes past the packet: zeroes.
    padded_.resize(size + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(padded_.data(), data, size);
    std::memset(padded_.data() + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    // The packet borrows padded_ only for the send and is cleared right after, so it holds no
    // pointer into the buffer between calls.
    packet_->data = padded_.data();
    packet_->size = static_cast<int>(size);
    const int sent = avcodec().avcodec_send_packet(context_, packet_);
    packet_->data = nullptr;
    packet_->size = 0;
    return sent >= 0;
}

bool AvcodecDecoder::receive(Planes& planes) {
    if (avcodec().avcodec_receive_frame(context_, frame_) < 0) return false;
    planes = {};
    if (frame_->format != AV_SAMPLE_FMT_FLTP || frame_->nb_samples < 0 ||
        frame_->ch_layout.nb_channels < 1) {
        // Returning true with frames -1 lets decode() keep draining the packet's other frames
        // while still reporting the packet as refused.
        planes.frames = -1;
        return true;
    }
    // For planar float, extended_data holds one plane per channel, and these stay valid until the
    // next receive reuses frame_.
    planes.planes = reinterpret_cast<const float* const*>(frame_->extended_data);
    planes.channels = frame_->ch_layout.nb_channels;
    planes.frames = frame_->nb_samples;
    return true;
}

void AvcodecDecoder::flush() {
    if (open_) avcodec().avcodec_flush_buffers(context_);
}

}  // namespace audio
