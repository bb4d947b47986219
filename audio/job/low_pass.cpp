#include "audio/job/low_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace audio {

namespace {

// Sixteen outputs at a time in two vectors of eight, each its own chain of
// multiply-adds, so the additions of one never wait on the other's; returns
// how many it worked out. Made for processors with wide vectors and fused
// multiply-adds too, picked when the program starts.
__attribute__((target_clones("arch=x86-64-v3", "default"))) size_t by_sixteen(const float* taps,
                                                                              const float* x,
                                                                              size_t count,
                                                                              float* y) {
    using Vec = float __attribute__((vector_size(32)));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Vec low = {}, high = {};
        for (int k = 0; k < LowPass::kTaps; ++k) {
            Vec a, b;
            std::memcpy(&a, x + i + size_t(k), sizeof a);
            std::memcpy(&b, x + i + size_t(k) + 8, sizeof b);
            low += taps[k] * a;
            high += taps[k] * b;
        }
        std::memcpy(y + i, &low, sizeof low);
        std::memcpy(y + i + 8, &high, sizeof high);
    }
    return i;
}

}  // namespace

LowPass::LowPass(double cutoff_hz, int32_t rate) {
    if (rate <= 0 || cutoff_hz <= 0 || cutoff_hz >= rate / 2.0) return;
    active_ = true;
    const double fc = cutoff_hz / rate;
    double sum = 0;
    double h[kTaps];
    for (int k = 0; k < kTaps; ++k) {
        const double d = k - kDelay;
        const double sinc =
            d == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * d) / (std::numbers::pi * d);
        const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * d / (kDelay + 1));
        h[k] = sinc * window;
        sum += h[k];
    }
    for (int k = 0; k < kTaps; ++k) taps_[k] = static_cast<float>(h[k] / sum);
    work_.assign(kTaps - 1, 0.0f);
}

void LowPass::process(const float* in, int64_t n, std::vector<float>& out) {
    if (n <= 0) return;
    taken_ += n;
    if (!active_) {
        out.insert(out.end(), in, in + n);
        return;
    }
    work_.insert(work_.end(), in, in + n);
    const size_t count = static_cast<size_t>(n);
    const size_t at = out.size();
    out.resize(at + count);
    float* y = out.data() + at;
    const float* x = work_.data();
    size_t i = by_sixteen(taps_, x, count, y);
    for (; i < count; ++i) {
        float sum = 0;
        for (int k = 0; k < kTaps; ++k) sum += taps_[k] * x[i + size_t(k)];
        y[i] = sum;
    }
    work_.erase(work_.begin(), work_.end() - (kTaps - 1));
    if (to_drop_ > 0) {
        // The filter's delay: its first outputs stand before the signal's start.
        const size_t drop = static_cast<size_t>(std::min<int64_t>(to_drop_, n));
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                  out.begin() + static_cast<std::ptrdiff_t>(at + drop));
        to_drop_ -= static_cast<int64_t>(drop);
    }
    given_ += static_cast<int64_t>(out.size() - at);
}

void LowPass::flush(std::vector<float>& out) {
    if (!active_) return;
    // The delay's worth of zeros pushes the held samples out; of what comes,
    // only as many as the signal had are its own.
    const int64_t taken = taken_, owed = taken_ - given_;
    const std::vector<float> zeros(kDelay, 0.0f);
    const size_t at = out.size();
    process(zeros.data(), kDelay, out);
    out.resize(at + static_cast<size_t>(std::max<int64_t>(owed, 0)));
    taken_ = given_ = taken;
}

}  // namespace audio
