#include "audio/aac/gapless_trim.h"

#include <algorithm>

namespace audio {

GaplessTrim gapless_trim(int64_t decoded, int64_t frame_length, std::optional<int64_t> priming,
                         std::optional<int64_t> duration) {
    decoded = std::max<int64_t>(decoded, 0);
    const int64_t start = std::max<int64_t>(priming.value_or(frame_length), 0);
    // Music before the first frame the decoder gives is lost with it.
    const int64_t first = std::max(start, frame_length);
    GaplessTrim trim;
    trim.skip = std::min(first - frame_length, decoded);
    const int64_t available = decoded - trim.skip;
    trim.length =
        duration ? std::clamp<int64_t>(*duration - (first - start), 0, available) : available;
    return trim;
}

}  // namespace audio
