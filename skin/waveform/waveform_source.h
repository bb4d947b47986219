#pragma once
// WaveformSource: what a waveform view draws from, an overview of a whole
// sound as min/max pairs of equal slices of time, filled from the start.
//
// Contract:
//   - length() is the number of slices the whole sound takes (0: nothing to
//     draw); filled() slices, counted from the first, are known, and only
//     grow until generation() changes.
//   - A change of generation() means any known slice may have changed: a view
//     draws everything again. Otherwise it draws only the slices it has not
//     drawn yet.
//   - span() gives the lowest min and highest max over slices [first, last)
//     that are known; false when none of them is.
//   - refresh() is the source's update step, called before the view looks;
//     settled() says nothing more will arrive (the view stops following).
// Called on the user-interface thread only; a source fed by another thread
// takes its copy of the data in its own update step.
#include <cstdint>

namespace skinner {

struct WaveSpan {
    std::int8_t min = 0;
    std::int8_t max = 0;
};

class WaveformSource {
public:
    virtual ~WaveformSource() = default;
    virtual std::uint32_t generation() const = 0;
    virtual std::int64_t length() const = 0;
    virtual std::int64_t filled() const = 0;
    virtual bool span(std::int64_t first, std::int64_t last, WaveSpan& out) const = 0;
    virtual void refresh() {}
    virtual bool settled() const { return true; }
};

}  // namespace skinner
