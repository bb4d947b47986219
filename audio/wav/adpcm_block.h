#pragma once
// Microsoft ADPCM block decoding with the standard coefficient and
// adaptation tables, whatever coefficients a file lists.
#include <cstddef>
#include <cstdint>

namespace audio {

namespace adpcm {

// Frames one block of `block_align` bytes decodes to, for `channels` (1 or 2)
// and `bits` per sample; 0 when the layout cannot hold a block header.
int frames_per_block(int channels, int bits, int block_align);

// Decodes one block into `spb` = frames_per_block(...) interleaved frames at
// `out`. A block whose predictor index is out of range leaves `out` alone
// (the caller zero-fills it, so it plays as silence).
void decode_block(const uint8_t* block, int channels, int block_align, int spb, int16_t* out);

}  // namespace adpcm

}  // namespace audio
