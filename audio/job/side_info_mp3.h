#pragma once
// SideInfoMp3: the part of a layer III frame's side information that says
// where its main data begins and how each granule is windowed, for a
// single-channel frame (MPEG-1: two granules; MPEG-2 and 2.5: one). Two
// streams of the same signal can be joined at a frame only where these agree
// (SpliceMp3).
#include <cstddef>
#include <cstdint>

#include "audio/mp3/frame_header_mp3.h"

namespace audio {

struct SideInfoMp3 {
    int main_data_begin = 0;  // bytes of main data before this frame's own
    int granules = 0;
    int block_type[2] = {};  // 0 normal, 1 start, 2 short, 3 stop
    int bytes = 0;           // header, check word and side information

    // Parses the frame at `frame` (`size` bytes readable) with its parsed
    // header. False for what is not a single-channel layer III frame with
    // all its side information in reach.
    bool parse(const uint8_t* frame, size_t size, const FrameHeaderMp3& header);
};

}  // namespace audio
