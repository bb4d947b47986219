#pragma once
// Samples of the WAV codecs read one by one, turned into floats of full scale
// +-1.0 for the PCM converter. An int16 comes out as int16 / 32768, so codecs
// that decode to 16 bits (8-bit and 16-bit PCM, A-law, mu-law) pass through
// the converter unchanged.
#include <cstddef>
#include <cstdint>

#include "audio/wav/wav_codec_format.h"

namespace audio {

namespace wav_samples {

// ITU-T G.711 expansion to 16-bit linear samples.
int16_t alaw_to_int16(uint8_t code);
int16_t mulaw_to_int16(uint8_t code);

// Decodes `count` little-endian samples of `codec`, `width` bytes each (PCM:
// 1 unsigned, 2 to 4 signed; float: 4 or 8; A-law and mu-law: 1). A float
// that is not a number becomes silence. Not for IMA ADPCM.
void to_float(WavCodec codec, int32_t width, const uint8_t* in, size_t count, float* out);

}  // namespace wav_samples

}  // namespace audio
