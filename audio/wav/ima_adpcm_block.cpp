/*
 * Decodes IMA ADPCM blocks: each channel's header seeds a Channel with a predictor and a step
 * index, and each 4-bit code then moves the predictor by a difference built from kSteps[index] and
 * moves the index by kIndexSteps. frames_per_block both checks a block size and gives the frames
 * it holds, and decode_block recomputes it so a bad size writes nothing.
 */
#include "audio/wav/ima_adpcm_block.h"

#include <algorithm>

namespace audio {

namespace ima_adpcm {

namespace {

constexpr int16_t kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// The index change for the code's low 3 bits: the four smallest codes shrink the step, the larger
// ones grow it.
constexpr int32_t kIndexSteps[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

struct Channel {
    int32_t predictor;
    int32_t index;

    int16_t next(uint8_t nibble) {
        const int32_t step = kSteps[index];
        // diff is step/8 plus step/4, step/2 and step for set bits 0, 1 and 2; e.g. step 16 and
        // code 5 give 2 + 4 + 16 = 22.
        int32_t diff = step >> 3;
        if (nibble & 1) diff += step >> 2;
        if (nibble & 2) diff += step >> 1;
        if (nibble & 4) diff += step;
        // Bit 3 is the sign; the result is clamped to the int16 range, and the index to 0..88 so
        // kSteps is never read out of bounds.
        predictor = std::clamp(nibble & 8 ? predictor - diff : predictor + diff, -32768, 32767);
        index = std::clamp(index + kIndexSteps[nibble & 7], 0, 88);
        return static_cast<int16_t>(predictor);
    }
};

}  // namespace

int32_t frames_per_block(int32_t channels, size_t block_align) {
    if (channels < 1) return 0;
    const size_t header = 4 * static_cast<size_t>(channels);
    // The data after the headers must be whole 4-byte groups per channel; e.g. stereo in 2048
    // bytes: header 8, 2040 % 8 == 0, so 2040 * 2 / 2 + 1 = 2041 frames, the 1 being the header
    // sample.
    if (block_align <= header || (block_align - header) % header != 0) return 0;
    return static_cast<int32_t>((block_align - header) * 2 / static_cast<size_t>(channels) + 1);
}

void decode_block(const uint8_t* block, size_t block_align, int32_t channels, int16_t* out) {
    const int32_t frames = frames_per_block(channels, block_align);
    if (frames == 0) return;
    const size_t n = static_cast<size_t>(channels);
    for (size_t c = 0; c < n; ++c) {
        const uint8_t* h = block + 4 * c;
        const auto first = static_cast<int16_t>(h[0] | h[1] << 8);
        Channel ch{first, std::min<int32_t>(h[2], 88)};
        out[c] = first;
        // Groups of 4 bytes (8 samples) of this channel, one every 4 * n bytes.
        const uint8_t* data = block + 4 * n + 4 * c;
        for (int32_t f = 1; f < frames; f += 8, data += 4 * n) {
            for (int32_t k = 0; k < 8; ++k) {
                // Sample k of the group lies in byte k / 2, even k in the low nibble.
                const uint8_t byte = data[k / 2];
                const int16_t s = ch.next(k % 2 ? byte >> 4 : byte & 0x0F);
                // Frame f + k of channel c at interleaved index (f + k) * n + c; frame 0 was the
                // header sample.
                out[static_cast<size_t>(f + k) * n + c] = s;
            }
        }
    }
}

}  // namespace ima_adpcm

}  // namespace audio
