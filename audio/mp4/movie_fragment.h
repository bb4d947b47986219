#pragma once
// The movie fragments of a fragmented MP4 file ('moof' boxes after the movie
// box, each with its media data): the access units one fragment adds to a
// track. A track fragment's header (tfhd) and runs (trun) give each sample's
// size and place, falling back on the defaults the fragment header, then
// the movie's track extends box (trex), give.
//
// Every count is checked against its box before anything is allocated, and
// every place against the file's size; samples past the end of the file end
// the track there (a file cut short).
#include <cstdint>
#include <vector>

#include "audio/flow/open_failure.h"
#include "audio/mp4/access_unit.h"
#include "audio/mp4/byte_view.h"

namespace audio {

// What the movie box says of the fragments of one track.
struct FragmentDefaults {
    uint32_t track_id = 0;
    uint32_t sample_duration = 0;
    uint32_t sample_size = 0;
};

struct FragmentSamples {
    std::vector<AccessUnit> samples;
    uint64_t duration = 0;   // in the media timescale
    bool truncated = false;  // a sample lay past the end of the file
};

// Adds the samples of the track in the fragment whose body is `moof`, the
// fragment box starting at `moof_offset` of the file. damaged when a box
// does not fit or a count or size cannot be true.
OpenFailure read_movie_fragment(ByteView moof, uint64_t moof_offset, uint64_t file_size,
                                const FragmentDefaults& defaults, FragmentSamples& out);

}  // namespace audio
