#pragma once
// PeakWaveSource: the waveform view's data source over a PeakTrack that an
// analysis worker fills. update() (on the user-interface thread, from the
// form's timer) copies the pairs that arrived since the last call, or all of
// them again after a change of generation, so the view's drawing reads a
// private copy and never waits for the worker's lock.
#include <cstdint>
#include <vector>

#include "audio/peaks/peak_track.h"
#include "skin/waveform/waveform_source.h"

namespace app {

class PeakWaveSource : public skinner::WaveformSource {
public:
    explicit PeakWaveSource(const audio::PeakTrack& track) : track_(track) {}

    // Takes what the track gained; true when the copy changed.
    bool update();

    std::uint32_t generation() const override { return generation_; }
    std::int64_t length() const override;
    std::int64_t filled() const override { return static_cast<std::int64_t>(pairs_.size()); }
    bool span(std::int64_t first, std::int64_t last, skinner::WaveSpan& out) const override;
    void refresh() override { update(); }
    // The analysis ended and every pair it made is copied.
    bool settled() const override;

private:
    const audio::PeakTrack& track_;
    std::vector<audio::PeakPair> pairs_;
    std::uint32_t generation_ = 0;
    std::uint32_t track_generation_ = 0;
    std::int64_t expected_ = 0;
};

}  // namespace app
