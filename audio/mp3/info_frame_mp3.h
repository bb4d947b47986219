#pragma once
// What an encoder's information frame says about the stream behind it: the
// Xing or "Info" frame (with LAME's extension, also written by ffmpeg) or the
// VBRI frame. The frame carries no audio; it stands first in the file.
#include <cstdint>

namespace audio {

struct InfoFrameMp3 {
    int64_t frames = -1;  // audio frames it counts; -1 when it does not say
    int delay = 0;        // samples the encoder put in front of the audio
    int padding = 0;      // samples it added behind the audio
    // The LAME extension names an encoder known to count delay and padding
    // this way (LAME, or ffmpeg's "Lavf"/"Lavc"): decoders that honour it drop
    // the delay plus their own 529 samples from the front of the decode.
    bool gapless = false;

    // Reads the frame at `frame`, of which `size` bytes are readable. False
    // when it is no information frame; fields it lacks keep their defaults.
    bool parse(const uint8_t* frame, uint32_t size);
};

}  // namespace audio
