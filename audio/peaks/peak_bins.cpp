#include "audio/peaks/peak_bins.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace audio {

PeakScale PeakScale::of(int32_t rate, int32_t pairs_per_second, bool whole_samples) {
    rate = std::max(rate, 1);
    pairs_per_second = std::max(pairs_per_second, 1);
    if (whole_samples) return {1, std::max(rate / pairs_per_second, 1)};
    return {pairs_per_second, rate};
}

PeakPair PeakRange::to_pair() const {
    if (empty()) return {};
    // An arithmetic shift: -1 .. -256 become -1, so silence stays 0.
    return {static_cast<int8_t>(min >> 8), static_cast<int8_t>(max >> 8)};
}

PeakBins::PeakBins(PeakScale scale, int64_t first_sample, int64_t end_sample)
    : scale_(scale),
      next_(first_sample),
      end_(end_sample),
      first_pair_(scale.pair_of(std::max<int64_t>(first_sample, 0))) {}

namespace {

// Widens lo and hi to the extremes of n samples.
template <class Sample>
void extremes(const Sample* s, int64_t n, Sample& lo, Sample& hi) {
    for (int64_t k = 0; k < n; ++k) {
        lo = std::min(lo, s[k]);
        hi = std::max(hi, s[k]);
    }
}

#if defined(__SSE2__)
// 16-bit samples eight at a time: a plain reduction loop the compiler leaves
// scalar below -O3, and the decoders' 16-bit output is the common case.
template <>
void extremes(const int16_t* s, int64_t n, int16_t& lo, int16_t& hi) {
    int64_t k = 0;
    if (n >= 8) {
        __m128i lows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i highs = lows;
        for (k = 8; k + 8 <= n; k += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
            lows = _mm_min_epi16(lows, v);
            highs = _mm_max_epi16(highs, v);
        }
        alignas(16) int16_t l[8], h[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), lows);
        _mm_store_si128(reinterpret_cast<__m128i*>(h), highs);
        for (int j = 0; j < 8; ++j) {
            lo = std::min(lo, l[j]);
            hi = std::max(hi, h[j]);
        }
    }
    for (; k < n; ++k) {
        lo = std::min(lo, s[k]);
        hi = std::max(hi, s[k]);
    }
}

// Floats four at a time: the compiler keeps std::min and std::max on floats
// scalar, since they must keep the first operand where one is not a number.
// (Here a NaN among the samples may widen the pair either way.)
template <>
void extremes(const float* s, int64_t n, float& lo, float& hi) {
    int64_t k = 0;
    if (n >= 4) {
        __m128 lows = _mm_loadu_ps(s);
        __m128 highs = lows;
        for (k = 4; k + 4 <= n; k += 4) {
            const __m128 v = _mm_loadu_ps(s + k);
            lows = _mm_min_ps(lows, v);
            highs = _mm_max_ps(highs, v);
        }
        alignas(16) float l[4], h[4];
        _mm_store_ps(l, lows);
        _mm_store_ps(h, highs);
        for (int j = 0; j < 4; ++j) {
            lo = std::min(lo, l[j]);
            hi = std::max(hi, h[j]);
        }
    }
    for (; k < n; ++k) {
        lo = std::min(lo, s[k]);
        hi = std::max(hi, s[k]);
    }
}
#endif

}  // namespace

template <class Sample, class ToInt16>
void PeakBins::add_run(const Sample* mono, int64_t count, ToInt16 to_int16) {
    int64_t from = 0;
    if (next_ < 0) from = std::min(count, -next_);
    int64_t to = count;
    if (end_ >= 0) to = std::clamp<int64_t>(end_ - next_, from, count);
    for (int64_t i = from; i < to;) {
        const int64_t pair = scale_.pair_of(next_ + i);
        // The first sample of the next pair: the ceiling of (pair + 1) * den / num.
        const int64_t next_pair_sample = ((pair + 1) * scale_.den + scale_.num - 1) / scale_.num;
        const int64_t stop = std::min(to, next_pair_sample - next_);
        // Plain extremes over the run first, then one conversion of each.
        Sample lo = mono[i], hi = mono[i];
        extremes(mono + i, stop - i, lo, hi);
        const auto slot = static_cast<size_t>(pair - first_pair_);
        if (slot >= ranges_.size()) ranges_.resize(slot + 1);
        ranges_[slot].add(to_int16(lo));
        ranges_[slot].add(to_int16(hi));
        i = stop;
    }
    next_ += count;
}

void PeakBins::add(const int16_t* mono, int64_t count) {
    add_run(mono, count, [](int16_t v) { return v; });
}

void PeakBins::add_fixed(const int32_t* mono, int64_t count, int fraction_bits) {
    const int32_t one = int32_t{1} << fraction_bits;
    const int shift = fraction_bits - 15;
    add_run(mono, count, [one, shift](int32_t v) {
        return static_cast<int16_t>(std::clamp(v, -one, one - 1) >> shift);
    });
}

void PeakBins::add_float(const float* mono, int64_t count) {
    add_run(mono, count, [](float v) -> int16_t {
        const float scaled = std::nearbyint(v * 32768.0f);
        // Written so that a NaN becomes silence rather than undefined behaviour.
        if (scaled >= 32767.0f) return 32767;
        if (scaled <= -32768.0f) return -32768;
        return scaled == scaled ? static_cast<int16_t>(scaled) : int16_t{0};
    });
}

int64_t PeakBins::settled() const {
    if (next_ <= 0) return 0;
    const int64_t upto = scale_.pair_of(next_) - first_pair_;
    return std::clamp<int64_t>(upto, 0, static_cast<int64_t>(ranges_.size()));
}

void mix_to_mono(const int16_t* in, int32_t channels, int64_t frames, int16_t* out) {
    if (channels <= 1) {
        std::copy(in, in + frames, out);
        return;
    }
    if (channels == 2) {
        for (int64_t i = 0; i < frames; ++i)
            out[i] = static_cast<int16_t>((in[2 * i] + in[2 * i + 1]) >> 1);
        return;
    }
    for (int64_t i = 0; i < frames; ++i) {
        int32_t sum = 0;
        for (int32_t c = 0; c < channels; ++c) sum += in[i * channels + c];
        // Floor division, as the shift above.
        out[i] =
            static_cast<int16_t>(sum >= 0 ? sum / channels : -((-sum + channels - 1) / channels));
    }
}

}  // namespace audio
