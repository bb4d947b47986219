#include "audio/job/filter_mono.h"

#include <algorithm>
#include <cstring>

Block FilterMono::transform(const Block& in) {
    const int64_t n = frames(in);
    if (in.empty() || n == 0 || in.channels <= 0 ||
        (in.bits_per_sample != 8 && in.bits_per_sample != 16)) {
        return in;
    }
    const int32_t channels = in.channels;
    const int32_t sample_bytes = in.bits_per_sample / 8;
    Block out{Buffer(static_cast<size_t>(n) * 2), 1, 16, in.sample_rate};
    auto* target = reinterpret_cast<int16_t*>(out.data.writable_data());
    const uint8_t* p = in.data.data();
    const bool amplify = gain.denominator != 0;

    for (int64_t frame = 0; frame < n; ++frame) {
        int32_t v = 0;
        for (int32_t c = 0; c < channels; ++c, p += sample_bytes) {
            if (sample_bytes == 1) {
                v += *p * 256 - 32768;
            } else {
                int16_t s;
                std::memcpy(&s, p, 2);
                v += s;
            }
        }
        const Fraction level{v, channels * (v < 0 ? -32768 : 32767)};
        if (greater(level, peak)) peak = level;

        int64_t mixed = v;
        if (amplify) mixed = mixed * gain.numerator / gain.denominator;
        mixed /= channels;
        target[frame] = static_cast<int16_t>(std::clamp<int64_t>(mixed, -32768, 32767));
    }
    return out;
}
