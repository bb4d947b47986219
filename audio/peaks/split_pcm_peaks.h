#pragma once
// Two halves of a song decoded side by side: formats whose readers seek to
// the very sample (a second reader seeked to the middle decodes from there
// what a decode from the start gives) are decoded by two threads, each with
// a reader of its own, and the halves' bins join at that sample.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "audio/peaks/peak_bins.h"
#include "audio/source/audio_source.h"

namespace audio {

// How many frames a second reader must decode, and throw away, before the
// sample it was seeked to for its output to equal a decode from the start;
// -1 when the source's reader cannot be trusted to seek exactly (then one
// thread decodes the whole song).
int64_t split_warm_up(AudioSource& source);

// The peaks of the song at the device path `path` from frame `from` to its
// end, into `bins` (made to start at `from`), through a reader of its own
// seeked `warm_up` frames before `from`. `on_progress` (may be empty) runs
// after every block. True when the song was read to its end; false when it
// could not be opened, seeked or read, or when stopped.
bool pull_pcm_peaks_from(const std::u16string& path, int64_t from, int64_t warm_up, PeakBins& bins,
                         const std::atomic<bool>& stop, const std::function<void()>& on_progress);

}  // namespace audio
