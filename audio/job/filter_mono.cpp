#include "audio/job/filter_mono.h"

#include <algorithm>
#include <cstring>

namespace audio {

namespace {

// The loudest frames of one block: the largest and smallest channel sums and
// where each first occurs.
struct Extremes {
    int32_t high = 0;
    int64_t high_at = -1;
    int32_t low = 0;
    int64_t low_at = -1;
};

template <int kBytes>
int32_t sample_at(const uint8_t* p) {
    if constexpr (kBytes == 1) {
        return *p * 256 - 32768;
    } else {
        int16_t s;
        std::memcpy(&s, p, 2);
        return s;
    }
}

// Sums each frame's channels, notes the extremes and, when `out` is given,
// writes the mixed, amplified sample. kChannels 0 means "any count".
template <int kChannels, int kBytes>
void mix(const uint8_t* p, int64_t n, int32_t any_channels, const Fraction& gain, int16_t* out,
         Extremes& e) {
    const int32_t channels = kChannels ? kChannels : any_channels;
    const bool amplify = gain.denominator != 0;
    // With one or two channels the product is exact in a double and its
    // quotient truncates exactly as the integer quotient would; this spares
    // a slow 64-bit division per frame.
    const bool in_double = channels <= 2;
    for (int64_t i = 0; i < n; ++i) {
        int32_t v = 0;
        for (int32_t c = 0; c < channels; ++c) v += sample_at<kBytes>(p + c * kBytes);
        p += channels * kBytes;
        if (v > e.high) e.high = v, e.high_at = i;
        if (v < e.low) e.low = v, e.low_at = i;
        if (!out) continue;
        int64_t mixed = v;
        if (amplify) {
            mixed = in_double ? static_cast<int64_t>(static_cast<double>(v) * gain.numerator /
                                                     gain.denominator)
                              : mixed * gain.numerator / gain.denominator;
        }
        mixed /= channels;
        out[i] = static_cast<int16_t>(std::clamp<int64_t>(mixed, -32768, 32767));
    }
}

bool readable(const Block& in) {
    return !in.empty() && frames(in) > 0 && in.channels > 0 &&
           (in.bits_per_sample == 8 || in.bits_per_sample == 16);
}

}  // namespace

void FilterMono::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Nobody listens (the measuring pass): measure without making the output.
    if (!downstream()) {
        if (readable(block)) process(block, nullptr);
        return;
    }
    send(*this, transform(block));
}

Block FilterMono::transform(const Block& in) {
    if (!readable(in)) return in;
    Block out{Buffer(static_cast<size_t>(frames(in)) * 2), 1, 16, in.sample_rate};
    process(in, reinterpret_cast<int16_t*>(out.data.writable_data()));
    return out;
}

void FilterMono::process(const Block& in, int16_t* out) {
    const int64_t n = frames(in);
    const uint8_t* p = in.data.data();
    Extremes e;
    if (in.bits_per_sample == 8) {
        mix<0, 1>(p, n, in.channels, gain, out, e);
    } else if (in.channels == 1) {
        mix<1, 2>(p, n, 1, gain, out, e);
    } else if (in.channels == 2) {
        mix<2, 2>(p, n, 2, gain, out, e);
    } else {
        mix<0, 2>(p, n, in.channels, gain, out, e);
    }
    // The block's loudest frame counts as if the frames were taken one by one:
    // of two equally loud extremes the earlier one stays.
    const Fraction high{e.high, in.channels * 32767};
    const Fraction low{e.low, in.channels * -32768};
    const bool high_first = e.high_at >= 0 && (e.low_at < 0 || e.high_at < e.low_at);
    const Fraction in_order[2] = {high_first ? high : low, high_first ? low : high};
    for (const Fraction& level : in_order) {
        if (level.numerator != 0 && greater(level, peak)) peak = level;
    }
}

}  // namespace audio
