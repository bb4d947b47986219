#pragma once
// EncoderProbe: what the MP3 encoder does to a piece of the ringtone. The
// piece is encoded as the job encodes (one channel, the same bitrate and
// rate), decoded again (DecodedMp3) and compared with what went in: the loudness
// the encoder took off (its low-pass and its quantisation drop energy, more
// of it from bright, dense material) and how far the decoded true peak rose
// above the input's (its quantisation noise adds to the peaks, more of it at
// 32 kbit/s and on noise than on tones). Both depend on the material, which
// is why the louder level probes its own fragment rather than trusting a
// figure for the worst case.
//
// Samples are floats, full scale +-1; the piece should hold at least 400 ms.
// Runs on the caller's thread.
#include <cstdint>

namespace audio {

class EncoderProbe {
public:
    struct Effect {
        bool ok = false;          // encoded, decoded and measured
        double loudness_db = 0;   // decoded minus input integrated loudness
        double overshoot_db = 0;  // decoded minus input true peak
    };

    static Effect measure(const float* samples, int64_t n, int32_t rate, int32_t bitrate);
};

}  // namespace audio
