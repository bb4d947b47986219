#pragma once
// The exact peaks of an Ogg Vorbis song through libavcodec's decoder (float,
// with a vectorised inverse transform: about twice as fast as Tremor), for a
// part of the song, so that two threads can each decode a half.
//
// A part that starts inside the song begins at the last page whose granule
// position lies a few blocks before it (found by bisecting the file), and its
// first packet only primes the decoder. The output of the packets that follow
// is placed by the granule position of the first page that ends one, so each
// sample lands where a decode from the start puts it, bit for bit. After
// damage (lost bytes, a packet the decoder refuses) the decoder starts afresh
// and the next page's granule places its output again.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "audio/peaks/peak_bins.h"
#include "audio/peaks/vorbis_song.h"

namespace audio {

class AvcodecDecoder;

// The song at the device path `path`, with `decoder` opened for it, when it
// is one Vorbis stream of `length` samples from granule position 0 (what its
// reader found) and libavcodec loads; nullopt otherwise, when the reader's
// own decode serves. (A chained file, or one whose stream starts past
// position 0, is left to the reader, which knows how to place its samples.)
std::optional<VorbisSong> prepare_vorbis_peaks(const std::u16string& path, int64_t length,
                                               AvcodecDecoder& decoder);

// The peaks of samples [from, to) of `song`, the file at the device path
// `path`, into `bins` (made to start at `from`, and to end at `to`), decoded
// by `decoder` (opened for the song by open_vorbis_decoder). `on_progress`
// (may be empty) runs after every page. True when `to` or the end of the
// stream was reached; false when the file could not be opened or read that
// far, or when stopped: the bins keep what was decoded.
bool decode_vorbis_peaks(const std::u16string& path, const VorbisSong& song,
                         AvcodecDecoder& decoder, int64_t from, int64_t to, PeakBins& bins,
                         const std::atomic<bool>& stop, const std::function<void()>& on_progress);

}  // namespace audio
