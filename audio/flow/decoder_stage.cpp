/*
 * Decodes compressed blocks into PCM for push and pull chains, under the stage's own lock.
 */
#include "audio/flow/decoder_stage.h"

#include <algorithm>

namespace audio {

void DecoderStage::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    send(*this, decode(block));
}

Block DecoderStage::pull(int32_t n) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Loops because a damaged input decodes to empty; only an empty pull from upstream ends it.
    while (pending.empty()) {
        Block in = pull_upstream(*this, input_units(n));
        if (in.empty()) return Block{};
        pending = decode(in);
    }
    size_t frame_bytes =
        static_cast<size_t>(std::max(pending.channels, 0)) * ((pending.bits_per_sample + 7) / 8);
    size_t want = static_cast<size_t>(std::max(n, 0)) * frame_bytes;
    // Example: n=1000 stereo 16-bit wants 4000 bytes; with 2400 pending, all 2400 go out.
    size_t take = std::min(want, pending.length());

    Block out = pending;
    out.data = pending.data.slice(0, take);
    pending.data = pending.data.slice(take, pending.length() - take);
    return out;
}

}  // namespace audio
