#pragma once
// Where the music lies in an AAC decoder's output. An encoder puts some
// frames of priming before the music and pads the last access unit; the
// container says how many (an MP4 edit list, or the iTunes gapless record),
// counted from the start of the complete decoded stream. The decoder we use
// keeps back its first access unit's output, which is one frame length of
// that priming already gone.
#include <cstdint>
#include <optional>

namespace audio {

struct GaplessTrim {
    int64_t skip = 0;    // output frames to drop at the start
    int64_t length = 0;  // output frames of music after them
};

// `decoded`: the frames the decoder gives for the whole stream (the first
// unit's kept back); `frame_length`: frames per access unit. `priming` and
// `duration` (both in output frames) say where the music starts and how long
// it lasts in the complete stream; without a priming the music starts where
// the decoder's output does, without a duration it runs to the end. The
// result always lies within what is decoded.
GaplessTrim gapless_trim(int64_t decoded, int64_t frame_length, std::optional<int64_t> priming,
                         std::optional<int64_t> duration);

}  // namespace audio
