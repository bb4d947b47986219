#pragma once
// DecoderGsm: the decoder stage behind WavGsmReader. Each input block holds
// whole 65-byte GSM 06.10 blocks (two frames in the WAV49 packing); the output
// is 320 mono 16-bit samples at 8000 Hz per block.
#include "audio/flow/decoder_stage.h"
#include "audio/wav/gsm_decoder.h"

namespace audio {

class DecoderGsm : public DecoderStage {
public:
    Block decode(const Block& in) override;
    // Pulls a block per 160 frames wanted.
    int32_t input_units(int32_t frames) override { return (frames + 159) / 160; }

private:
    GsmDecoder gsm_;
};

}  // namespace audio
