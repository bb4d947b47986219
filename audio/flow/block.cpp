/*
 * Computes a PCM block's whole-frame count from its byte length and format fields.
 */
#include "audio/flow/block.h"

namespace audio {

int64_t frames(const Block& block) {
    // Bits round up to whole bytes: stereo 16-bit gives 4 bytes per frame.
    int64_t frame_bytes = int64_t{block.channels} * ((int64_t{block.bits_per_sample} + 7) / 8);
    if (block.length() == 0 || frame_bytes <= 0) return 0;
    return static_cast<int64_t>(block.length()) / frame_bytes;
}

}  // namespace audio
