#pragma once
// The 4-byte header in front of every MPEG audio frame (layers 1 to 3,
// MPEG-1, MPEG-2 and MPEG-2.5), as the MP3 reader and decoder see it.
#include <cstdint>

namespace audio {

struct FrameHeaderMp3 {
    int version = 0;       // 1 = MPEG-1, 2 = MPEG-2, 3 = MPEG-2.5
    int layer = 0;         // 1, 2 or 3
    int channels = 0;      // 1 for single channel, otherwise 2
    int sample_rate = 0;   // Hz
    int bitrate = 0;       // kbit/s
    int frame_length = 0;  // bytes, header included
    int samples = 0;       // samples per channel in the frame
    bool crc = false;      // a 16-bit check word follows the header

    // Parses the 4 bytes at `bytes`. False (and the fields unspecified) when
    // they are not a valid header; free-format frames and the reserved
    // emphasis count as invalid.
    bool parse(const uint8_t* bytes);

    // Frames of one stream agree in these; bitrate and length may vary.
    bool same_stream(const FrameHeaderMp3& other) const {
        return version == other.version && layer == other.layer &&
               sample_rate == other.sample_rate && samples == other.samples &&
               channels == other.channels;
    }

    // True when the frame is the encoder's information frame ("Xing", "Info"
    // or "VBRI") that carries no audio. `size` bytes are readable at `frame`.
    static bool is_info_frame(const uint8_t* frame, uint32_t size);
};

}  // namespace audio
