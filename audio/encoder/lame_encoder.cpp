/*
 * Holds at most one lame_t context. open() closes any previous context first, and without a
 * context every getter returns 0 while encode and flush return -1. The getters read settings the
 * library fixes in lame_init_params, so they are meaningful only after a successful open().
 */
#include "audio/encoder/lame_encoder.h"

#include <lame/lame.h>

#include <climits>

namespace audio {

LameEncoder::~LameEncoder() {
    close();
}

bool LameEncoder::open(int32_t sample_rate, int32_t channels, int32_t kbps) {
    close();
    lame_t context = lame_init();
    if (!context) return false;
    lame_set_in_samplerate(context, sample_rate);
    lame_set_num_channels(context, channels);
    lame_set_brate(context, kbps);
    // Bare frames: no Info/Xing frame at the start, no ID3 tags.
    lame_set_bWriteVbrTag(context, 0);
    lame_set_write_id3tag_automatic(context, 0);
    // No ReplayGain analysis and no decoding of our own output for a peak.
    lame_set_findReplayGain(context, 0);
    lame_set_decode_on_the_fly(context, 0);
    // The library checks and fixes the settings here; on failure the context is freed, so no
    // half-set-up context is kept.
    if (lame_init_params(context) < 0) {
        lame_close(context);
        return false;
    }
    context_ = context;
    return true;
}

void LameEncoder::close() {
    if (context_) lame_close(context_);
    context_ = nullptr;
}

int32_t LameEncoder::frame_size() const {
    return context_ ? lame_get_framesize(context_) : 0;
}

int32_t LameEncoder::out_sample_rate() const {
    return context_ ? lame_get_out_samplerate(context_) : 0;
}

int32_t LameEncoder::out_sample_rate_for(int32_t sample_rate, int32_t channels, int32_t kbps) {
    LameEncoder probe;
    // A temporary context, closed by its destructor, used only to read the rate the library picks.
    return probe.open(sample_rate, channels, kbps) ? probe.out_sample_rate() : 0;
}

int32_t LameEncoder::encoder_delay() const {
    return context_ ? lame_get_encoder_delay(context_) : 0;
}

int32_t LameEncoder::encoder_padding() const {
    return context_ ? lame_get_encoder_padding(context_) : 0;
}

int64_t LameEncoder::frames_encoded() const {
    return context_ ? lame_get_frameNum(context_) : 0;
}

int32_t LameEncoder::lowpass_hz() const {
    return context_ ? lame_get_lowpassfreq(context_) : 0;
}

int32_t LameEncoder::quality_figure() const {
    // As the library fills its own tag: 100 - 10 x VBR quality - quality.
    return context_ ? 100 - 10 * lame_get_VBR_q(context_) - lame_get_quality(context_) : 0;
}

int LameEncoder::encode(const int16_t* left, const int16_t* right, int32_t samples, uint8_t* out,
                        size_t out_capacity) {
    if (!context_) return -1;
    // The library takes an int capacity, so larger buffers are clamped rather than allowed to
    // wrap.
    int capacity = out_capacity > INT_MAX ? INT_MAX : static_cast<int>(out_capacity);
    return lame_encode_buffer(context_, left, right, samples, out, capacity);
}

int LameEncoder::flush(uint8_t* out, size_t out_capacity) {
    if (!context_) return -1;
    int capacity = out_capacity > INT_MAX ? INT_MAX : static_cast<int>(out_capacity);
    return lame_encode_flush(context_, out, capacity);
}

}  // namespace audio
