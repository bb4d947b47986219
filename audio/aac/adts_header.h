#pragma once
// The fixed and variable header of an ADTS frame (raw AAC files, .aac): a
// 12-bit sync word, layer 00 (which tells it from MPEG audio, whose layer
// bits are never 00), the profile, the rate, the channels and the frame's
// length in bytes, header included.
#include <cstddef>
#include <cstdint>

namespace audio {

struct AdtsHeader {
    int mpeg_version = 0;  // 4 or 2
    int profile = 0;       // object type - 1: 0 Main, 1 LC, 2 SSR, 3 LTP (MPEG-4 only)
    int rate_index = 0;
    int sample_rate = 0;
    int channels = 0;      // channel configuration; 0: a program config element says
    int header_bytes = 0;  // 7, or 9 with a CRC
    int frame_bytes = 0;
    int raw_blocks = 0;  // raw data blocks in the frame, 1 to 4

    // Same stream: version, profile, rate and channels agree.
    bool same_stream(const AdtsHeader& other) const;
};

// Parses the header in `bytes` (at least 7). False unless the sync word and
// layer are right, the rate is not reserved, the profile exists for its MPEG
// version and the frame is longer than its header.
bool parse_adts_header(const uint8_t* bytes, size_t size, AdtsHeader& out);

}  // namespace audio
