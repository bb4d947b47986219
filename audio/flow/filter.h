#pragma once
// Filter: a stage that turns each block into another, usable in both
// directions: pushed blocks are transformed and sent on; a pull pulls upstream
// and returns the transformed block. Both run under the filter's own lock.
#include "audio/flow/data_flow.h"

namespace audio {

class Filter : public DataSink, public OutputPort {
public:
    void on_data(const Block& block) override;
    Block pull(int32_t n) override;

    // Called under the filter's lock, on the thread that drives the chain. An
    // empty input is passed as well and should give an empty result.
    virtual Block transform(const Block& in) = 0;
};

}  // namespace audio
