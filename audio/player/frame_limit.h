#pragma once
// FrameLimit: a filter that lets a set number of PCM sample frames through and
// then reports the end of the data. It is what makes a played fragment or
// preview end on its very last frame however fast the output takes the data:
// the player drains and finishes instead of running on past the end.
//
// Threads: the player pulls through it on its own thread; the lock of the
// filter guards the count.
#include <cstdint>

#include "audio/flow/filter.h"

namespace audio {

class FrameLimit : public Filter {
public:
    explicit FrameLimit(int64_t frames) : left_(frames) {}

    // Pulls no more than what is left, so the source is not read past the end.
    Block pull(int32_t n) override;
    // Cuts a block at the limit; empty once it is reached.
    Block transform(const Block& in) override;
    int64_t frames_left() const;

private:
    int64_t left_;
};

}  // namespace audio
