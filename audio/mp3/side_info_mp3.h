#pragma once
// The side information of a layer III frame: where its main data begins and,
// for each granule and channel, the fields the peak analysis and the joining
// of two encodings look at (the frame's bytes are untrusted; bits past its
// end read as zeros).
#include <cstdint>

#include "audio/mp3/frame_header_mp3.h"

namespace audio {

struct Mp3GranuleChannel {
    int part2_3_length = 0;  // coded bits; 0: silence
    int global_gain = 0;     // the quantiser's step
    int block_type = 0;      // 0 long, 1 start, 2 short, 3 stop
    bool mixed_block = false;
    bool operator==(const Mp3GranuleChannel&) const = default;
};

struct Mp3SideInfo {
    int granules = 0;  // 2 in MPEG-1, 1 in MPEG-2 and 2.5; 0 when unreadable
    int channels = 0;
    int main_data_begin = 0;     // bytes of main data before this frame's own
    int bytes = 0;               // header, check word and side information
    Mp3GranuleChannel at[2][2];  // [granule][channel]

    // Whether every granule codes both channels with the same block type
    // (and the same mixed-block choice), so that their spectra may be mixed
    // before the inverse transforms: those follow the block type.
    bool channels_share_blocks() const;
};

// The side information of the layer III frame of `size` bytes at `frame`
// (header included), whose header is `h`.
Mp3SideInfo parse_side_info(const FrameHeaderMp3& h, const uint8_t* frame, uint32_t size);

}  // namespace audio
