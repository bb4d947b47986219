/*
 * Passes at most left_ frames on, then ends the stream with empty blocks.
 */
#include "audio/player/frame_limit.h"

#include <algorithm>

namespace audio {

Block FrameLimit::pull(int32_t n) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (left_ <= 0) return Block{};
    // Asks the source for no more than the frames left.
    return Filter::pull(static_cast<int32_t>(std::min<int64_t>(n, left_)));
}

Block FrameLimit::transform(const Block& in) {
    const int64_t n = frames(in);
    if (left_ <= 0 || n == 0) return Block{};
    Block out = in;
    if (n > left_) {
        const size_t frame_bytes =
            static_cast<size_t>(in.channels) * ((in.bits_per_sample + 7) / 8);
        // For example, with 100 frames left of 256 stereo 16-bit frames, the first 400 bytes are
        // kept.
        out.data = in.data.slice(0, frame_bytes * static_cast<size_t>(left_));
    }
    left_ -= std::min(n, left_);
    return out;
}

int64_t FrameLimit::frames_left() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return left_;
}

}  // namespace audio
