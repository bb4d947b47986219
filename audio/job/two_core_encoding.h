#pragma once
// TwoCoreEncoding: a single-channel signal held whole, encoded into a
// constant-bitrate MP3 by two encoders at once, one per half, so that the
// encoding takes about half the time on two cores. The second encoder starts
// a few frames before the middle (so that its analysis and windows have
// settled by then) and the first runs a few frames past it; the two are
// joined at a frame near the middle where they agree (SpliceMp3). The
// result is one valid stream: each frame is as the encoder that made it
// made it, and the frames around the join decode as within one stream.
//
// Where no frame near the middle can join them, the signal is too short to
// be worth halving, or the encoder would change its rate, encode() fails and
// the caller encodes in one piece.
// The stream is decoded as well (DecodedMp3), each half on its core, for
// the true peak a player will meet.
//
// `stopped` is asked on both threads; true ends both encoders early.
// `progress` hears the share done (0 to 1) on the caller's thread.
#include <cstdint>
#include <functional>
#include <vector>

namespace audio {

class TwoCoreEncoding {
public:
    struct Result {
        bool ok = false;
        std::vector<uint8_t> mp3;  // the whole file (the Info frame first, when asked)
        int32_t out_sample_rate = 0;
        int64_t joined_at = -1;   // the first frame of the second encoder
        double decoded_peak = 0;  // the true peak of the decoded stream, linear
    };

    static Result encode(const std::vector<int16_t>& samples, int32_t rate, int32_t bitrate,
                         bool info_frame, const std::function<bool()>& stopped,
                         const std::function<void(double)>& progress);
};

}  // namespace audio
