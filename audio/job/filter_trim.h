#pragma once
// FilterTrim: cuts a PCM stream to the exact fragment: it drops the first
// `drop` sample frames that reach it and passes at most `keep` after them,
// counting what it passed. The conversion job puts it first behind the source,
// so that a decoder's warm-up and the frame a fragment ends in never reach the
// mix, the measurement or the encoder.
//
// Blocks it cannot count frames of (no bytes, no channels, no sample size)
// pass through unchanged. Runs under the filter's lock on the pumping thread.
#include <cstdint>

#include "audio/flow/filter.h"

namespace audio {

class FilterTrim : public Filter {
public:
    static constexpr int64_t kAll = -1;

    // Starts afresh: drop `drop` frames, then keep `keep` (kAll: no limit).
    void set(int64_t drop, int64_t keep);
    Block transform(const Block& in) override;

    // Frames passed on since set().
    int64_t passed() const;
    // `keep` frames have passed; nothing more will.
    bool full() const;

private:
    int64_t drop_ = 0;
    int64_t keep_ = kAll;
    int64_t passed_ = 0;
};

}  // namespace audio
