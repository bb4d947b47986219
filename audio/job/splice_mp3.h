#pragma once
// SpliceMp3: one MP3 stream out of two encodings of the same single-channel
// signal made side by side, the second started a whole number of frames
// later (and early enough to have settled by the join): the first encoding's
// frames before frame K, the second's from its frame that stands for the
// same samples on.
//
// A layer III frame's main data may begin in the frames before it (the bit
// reservoir), and a decoder overlaps each granule with the one before. So
// the join is made only at a frame where both encodings chose the same
// windows (the granules on both sides of the join then overlap as within one
// stream), and where the second encoding's frame reaches no further back
// than the first encoding left room for: its reservoir bytes are copied into
// that room, which the first encoding's own frames no longer use.
//
// Streams are bare layer III frames without check words (no tag frame).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/mp3/frame_header_mp3.h"
#include "audio/mp3/side_info_mp3.h"

namespace audio {

class SpliceMp3 {
public:
    struct Frame {
        size_t at = 0;  // offset of its header
        int length = 0;
        FrameHeaderMp3 header;
        Mp3SideInfo side;
    };

    // The frames of a stream; false for anything but whole single-channel
    // layer III frames of one kind, end to end.
    static bool frames_of(const std::vector<uint8_t>& mp3, std::vector<Frame>& frames);

    // Joins `first` and `second` (whose frame i stands for the first's frame
    // `offset` + i) at the first frame K in [from, to) of the first's where
    // they can be joined. False, and `out` untouched, where none can be.
    static bool join(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                     int64_t offset, int64_t from, int64_t to, std::vector<uint8_t>& out,
                     int64_t* joined_at = nullptr);

private:
    // Offsets of the last `count` main-data bytes before frame `f`, oldest
    // first; fewer when the stream has fewer before it.
    static std::vector<size_t> main_data_before(const std::vector<Frame>& frames, size_t f,
                                                size_t count);
};

}  // namespace audio
