/*
 * Drives a reader's pull-and-send loop until the requested units are covered.
 */
#include "audio/flow/pumped_reader.h"

namespace audio {

bool PumpedReader::pump_seconds(double seconds) {
    return pump(units_from_seconds(seconds));
}

bool PumpedReader::pump(int64_t units) {
    if (!is_open()) return false;
    // Zero or negative units skip the loop and return true.
    for (int64_t remaining = units; remaining > 0;) {
        const int32_t n = pull_count(remaining);
        if (n < 0) return false;
        // Less than one pull left counts as done, not as failure.
        if (n == 0) break;
        const Block block = pull(n);
        if (block.empty()) return false;
        send(*this, block);
        const int64_t covered = units_of(block);
        if (covered <= 0) return false;  // a reader that cannot move on
        remaining -= covered;
    }
    return true;
}

}  // namespace audio
