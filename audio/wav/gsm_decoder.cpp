#include "audio/wav/gsm_decoder.h"

#include <gsm.h>

namespace audio {

static_assert(sizeof(gsm_signal) == sizeof(int16_t));

GsmDecoder::GsmDecoder() : state_(gsm_create()) {
    int one = 1;
    if (state_) gsm_option(state_, GSM_OPT_WAV49, &one);
}

GsmDecoder::~GsmDecoder() {
    if (state_) gsm_destroy(state_);
}

bool GsmDecoder::decode_block(const uint8_t* block, int16_t* out) {
    if (!state_) return false;
    // libgsm alternates between the two halves by itself; start each block
    // at the first half so a lost half or a seek cannot shift the pairing.
    int zero = 0;
    gsm_option(state_, GSM_OPT_FRAME_INDEX, &zero);
    auto* bytes = const_cast<gsm_byte*>(block);
    const bool first = gsm_decode(state_, bytes, out) == 0;
    const bool second = gsm_decode(state_, bytes + 33, out + 160) == 0;
    return first && second;
}

}  // namespace audio
