#pragma once
// What the MP4 box reader finds out about a file's audio track: the decoder's
// configuration, where every access unit (coded frame) lies, and the timing
// the container gives for trimming the encoder's priming and padding.
#include <cstdint>
#include <optional>
#include <vector>

#include "audio/mp4/aac_config.h"
#include "audio/mp4/access_unit.h"
#include "audio/mp4/itunes_gapless.h"

namespace audio {

// The first edit of the track's edit list that shows media: the presentation
// starts `media_time` (media timescale) into the decoded stream and lasts
// `duration` (movie timescale; 0 when the list leaves it open).
struct EditTrim {
    int64_t media_time = 0;
    uint64_t duration = 0;
};

struct Mp4AudioTrack {
    std::vector<uint8_t> decoder_config;  // the AudioSpecificConfig bytes
    AacConfig config;
    uint32_t movie_timescale = 0;  // mvhd: the edit list's durations count in it
    uint32_t media_timescale = 0;  // mdhd: the sample times count in it
    uint64_t media_duration = 0;   // the sum of the sample durations (stts), else mdhd's
    std::optional<EditTrim> edit;
    std::optional<ItunesGapless> itunes;
    uint32_t average_bitrate = 0;  // as the stream descriptor says, 0 when unknown
    std::vector<AccessUnit> samples;
};

}  // namespace audio
