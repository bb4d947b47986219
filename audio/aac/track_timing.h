#pragma once
// Where an MP4 track says its music starts in the complete decoded stream and
// how long it lasts, in output frames: from the edit list when it skips some
// priming, else from the iTunes gapless record, else from a plain edit list,
// else the whole of the track's duration from its start.
#include <cstdint>
#include <optional>

#include "audio/mp4/mp4_audio_track.h"

namespace audio {

struct TrackTiming {
    std::optional<int64_t> priming, duration;
};

// `rate`: the decoder's output rate, which the track's timescales are
// converted to.
TrackTiming track_timing(const Mp4AudioTrack& track, int32_t rate);

// `value` counted at `from` per second, counted at `to` per second, rounded
// (0 when `from` is 0; limited far below overflow).
int64_t rescale(uint64_t value, uint32_t from, int32_t to);

}  // namespace audio
