#pragma once
// PumpedReader: the base of every file reader. It is the reader's port (first
// base) and its AudioReader (second base), and it owns the one pump loop they
// all share: pull a piece, send it through the own port, count the units it
// covered, until the request is met.
#include <cstdint>

#include "audio/flow/audio_reader.h"
#include "audio/flow/data_flow.h"

namespace audio {

class PumpedReader : public OutputPort, public AudioReader {
public:
    // pump(units_from_seconds(seconds)).
    bool pump_seconds(double seconds) override;
    // False at once when the reader is not open, or when a pull comes back
    // empty before `units` have passed; true when they have.
    bool pump(int64_t units) override;

protected:
    // The count to pull() while `remaining` units are left: 0 when less than
    // one pull's worth is left (the pump is then done), negative when the
    // reader cannot pump at all.
    virtual int32_t pull_count(int64_t remaining) const = 0;
    // The units a block handed out by pull() covers.
    virtual int64_t units_of(const Block& block) const = 0;
};

}  // namespace audio
