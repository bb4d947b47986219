#pragma once
// IMA ADPCM as WAV files store it (format tag 0x11): one block of
// `block_align` bytes holds, per channel, a 4-byte header (the first sample
// and the step index), then groups of 4 bytes per channel, each 8 samples of
// 4 bits, low nibble first.
#include <cstddef>
#include <cstdint>

namespace audio {

namespace ima_adpcm {

// Frames in a block of that size, or 0 when no block of that size is valid.
int32_t frames_per_block(int32_t channels, size_t block_align);

// Decodes one whole block into frames_per_block() interleaved frames at
// `out`. A step index out of range in a header is taken at its limit, so a
// damaged block decodes to noise, never out of bounds.
void decode_block(const uint8_t* block, size_t block_align, int32_t channels, int16_t* out);

}  // namespace ima_adpcm

}  // namespace audio
