/*
 * Counts frames across blocks: drop_ is used up as blocks arrive and passed_ grows toward keep_. A
 * block that straddles either limit is sliced down to the frames in range.
 */
#include "audio/job/filter_trim.h"

#include <algorithm>

namespace audio {

void FilterTrim::set(int64_t drop, int64_t keep) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    drop_ = std::max<int64_t>(drop, 0);
    keep_ = keep;
    passed_ = 0;
}

int64_t FilterTrim::passed() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return passed_;
}

bool FilterTrim::full() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return keep_ != kAll && passed_ >= keep_;
}

Block FilterTrim::transform(const Block& in) {
    const int64_t n = frames(in);
    if (n <= 0) return in;
    // Bytes per frame are the channels times whole bytes per sample; stereo 16-bit gives 4.
    const size_t frame_bytes = static_cast<size_t>(in.channels) * ((in.bits_per_sample + 7) / 8);
    int64_t first = std::min(drop_, n);
    drop_ -= first;
    int64_t count = n - first;
    if (keep_ != kAll) count = std::min(count, std::max<int64_t>(keep_ - passed_, 0));
    passed_ += count;
    if (count == n) return in;
    Block out = in;
    out.data = count > 0 ? in.data.slice(static_cast<size_t>(first) * frame_bytes,
                                         static_cast<size_t>(count) * frame_bytes)
                         : Buffer();
    // When none of this block is kept, an empty block goes on in its place.
    if (count == 0) out = Block{};
    return out;
}

}  // namespace audio
