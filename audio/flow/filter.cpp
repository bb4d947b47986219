/*
 * Runs transform() on every block, pushed or pulled, under the filter's lock; an empty pull is
 * transformed too.
 */
#include "audio/flow/filter.h"

namespace audio {

void Filter::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    send(*this, transform(block));
}

Block Filter::pull(int32_t n) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return transform(pull_upstream(*this, n));
}

}  // namespace audio
