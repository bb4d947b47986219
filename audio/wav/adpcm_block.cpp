#include "audio/wav/adpcm_block.h"

#include <algorithm>
#include <climits>

namespace audio {

namespace adpcm {
namespace {

constexpr int kCoef1[7] = {256, 512, 0, 192, 240, 460, 392};
constexpr int kCoef2[7] = {0, -256, 0, 64, 0, -208, -232};
constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};
// Loud codes grow the step size by up to three times each; a run of them in
// a damaged block would overflow it, so it stops where the next adaptation
// still fits an int.
constexpr int kMaxDelta = INT_MAX / 768;

struct Channel {
    int coef1 = 0, coef2 = 0;
    int delta = 0, sample1 = 0, sample2 = 0;

    int16_t decode(int code) {
        const int s = code >= 8 ? code - 16 : code;
        // The predictor multiplies 16-bit values by 16-bit values: in range for int.
        int p = ((sample2 * coef2 + sample1 * coef1) >> 8) + delta * s;
        p = std::clamp(p, -32768, 32767);
        sample2 = sample1;
        sample1 = p;
        delta = std::clamp((kAdaptation[code] * delta) >> 8, 16, kMaxDelta);
        return static_cast<int16_t>(p);
    }
};

int16_t s16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

}  // namespace

int frames_per_block(int channels, int bits, int block_align) {
    if (channels < 1 || channels > 2 || bits < 1 || block_align < 7 * channels) return 0;
    return (block_align - 7 * channels) * 8 / (channels * bits) + 2;
}

void decode_block(const uint8_t* block, int channels, int block_align, int spb, int16_t* out) {
    Channel ch[2];
    for (int c = 0; c < channels; ++c) {
        if (block[c] > 6) return;
        ch[c].coef1 = kCoef1[block[c]];
        ch[c].coef2 = kCoef2[block[c]];
        ch[c].delta = s16(block + channels + 2 * c);
        ch[c].sample1 = s16(block + 3 * channels + 2 * c);
        ch[c].sample2 = s16(block + 5 * channels + 2 * c);
    }
    if (spb < 2) return;
    for (int c = 0; c < channels; ++c) {
        out[c] = static_cast<int16_t>(ch[c].sample2);
        out[channels + c] = static_cast<int16_t>(ch[c].sample1);
    }
    // Each byte holds two nibbles, high first: two frames of a mono block,
    // or the left and the right sample of one stereo frame.
    const uint8_t* data = block + 7 * channels;
    const int bytes = block_align - 7 * channels;
    int16_t* o = out + 2 * channels;
    int16_t* const end = out + spb * channels;
    for (int i = 0; i < bytes && o + 2 <= end; ++i) {
        *o++ = ch[0].decode(data[i] >> 4);
        *o++ = ch[channels - 1].decode(data[i] & 15);
    }
}

}  // namespace adpcm

}  // namespace audio
