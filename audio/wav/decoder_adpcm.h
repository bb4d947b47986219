#pragma once
// DecoderAdpcm: the decoder stage behind WavAdpcmReader. Each input block holds
// whole Microsoft ADPCM blocks with the file's channels, bits per sample, rate
// and block alignment; the output is their 16-bit PCM.
#include "audio/flow/decoder_stage.h"

namespace audio {

class DecoderAdpcm : public DecoderStage {
public:
    Block decode(const Block& in) override;
    int32_t input_units(int32_t) override { return 1; }
};

}  // namespace audio
