#pragma once
// Reads the movie box ('moov') of an MP4 file, held in memory, down to its
// first audio track (handler 'soun'): the sample entry and its stream
// descriptor, the media header, the edit list, the sample table, and the
// iTunes gapless record among the movie's tags.
//
// Only the boxes named here are entered, each at its known depth, so the
// walk is bounded by the box bytes alone. Failures, as the file browser shows
// them:
//   not_audio    no track at all (a file of tags only)
//   unsupported  no audio track (video only), an encrypted sample entry
//                ('enca', 'drms', or protection info inside), a codec other
//                than AAC (ALAC, AC-3, MP3, FLAC or Opus in MP4, lossless or
//                unified speech MPEG-4 audio)
//   damaged      a needed box missing or broken, tables that disagree, no
//                access unit inside the file (unless the file is fragmented:
//                its samples then follow in movie fragments)
#include <cstdint>

#include "audio/flow/open_failure.h"
#include "audio/mp4/byte_view.h"
#include "audio/mp4/movie_fragment.h"
#include "audio/mp4/mp4_audio_track.h"

namespace audio {

struct Mp4Result {
    OpenFailure failure = OpenFailure::none;
    Mp4AudioTrack track;
    // The movie extends into fragments (movie_fragment.h), which add to the
    // track's samples.
    bool fragmented = false;
    FragmentDefaults fragment_defaults;
};

// `moov` is the movie box's body; `file_size` bounds the sample places.
Mp4Result read_movie_box(ByteView moov, uint64_t file_size);

}  // namespace audio
