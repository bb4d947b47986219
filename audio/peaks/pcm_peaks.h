#pragma once
// The exact peaks of any opened audio source: its PCM is pulled block by block
// (16-bit signed or 8-bit unsigned, any channel count), mixed to mono and
// gathered into bins.
#include <atomic>
#include <cstdint>
#include <functional>

#include "audio/peaks/peak_bins.h"
#include "audio/source/audio_source.h"

namespace audio {

// Pulls until the source ends, `stop` is set, or `frame_limit` frames (-1: no
// limit) have gone into `bins`; the first `discard` frames pulled are thrown
// away and not counted. `on_progress` (may be empty) runs after every block.
// True when the source ran to its end or the limit was reached.
bool pull_pcm_peaks(AudioSource& source, PeakBins& bins, int64_t frame_limit,
                    const std::atomic<bool>& stop, const std::function<void()>& on_progress,
                    int64_t discard = 0);

}  // namespace audio
