#pragma once
// A rough overview of an MP3 file made without decoding: the side information
// of each layer III granule holds its global gain, the quantiser's step, and
// within one file the loudness follows it closely: the song's loudest
// granules are drawn near full scale and the others at their distance from
// them. A granule without any coded bits is silence. Reading a 5-minute
// file's side information costs a few milliseconds, so the overview shows at
// once and the exact peaks replace it later.
#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/peaks/mp3_frames.h"
#include "audio/peaks/peak_bins.h"

namespace audio {

// The level (a 16-bit peak estimate) of a granule coded with `global_gain`
// in a song whose loud granules have `loudest_gain`.
int rough_level(int global_gain, int loudest_gain);

// Symmetric pairs (-level, level) for the whole song at `scale`; empty when
// the stream is not layer III, or when stopped.
std::vector<PeakPair> rough_mp3_peaks(const Mp3Frames& frames, const PeakScale& scale,
                                      const std::atomic<bool>& stop);

}  // namespace audio
