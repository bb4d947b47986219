#pragma once
// The exact peaks of a run of MP3 frames: each frame is decoded with both
// channels mixed inside the decoder, which equals mixing the decoded channels
// within a 16-bit step at a fraction of the cost. Layer III goes to libmpg123,
// which mixes before its transforms, while both channels of every granule
// share their block type; from the first frame where they do not, the run
// goes on with libmad, which mixes before its synthesis filter bank (and
// decodes layers I and II). The samples go into bins at the song time the MP3
// reader gives each frame. A run that starts inside the file first decodes a
// few frames before it without keeping them, so that the bit reservoir and
// the filter banks hold what a decode from the start would hold. A frame that
// cannot be decoded keeps its place in time with nothing in it, as the frame
// index (and so every time the reader reports) counts it.
#include <atomic>
#include <cstdint>
#include <functional>

#include "audio/peaks/mp3_frames.h"
#include "audio/peaks/peak_bins.h"

namespace audio {

// Decodes frames [begin, end) into `bins` (made at song_sample_of(begin)).
// `on_progress` (may be empty) runs every few dozen frames on this thread.
// False when stopped by `stop` or when the file could not be read to `end`.
bool decode_mp3_peaks(const Mp3Frames& frames, int64_t begin, int64_t end, PeakBins& bins,
                      const std::atomic<bool>& stop, const std::function<void()>& on_progress);

}  // namespace audio
