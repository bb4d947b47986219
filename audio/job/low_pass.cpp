#include "audio/job/low_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace audio {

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
    // Sixteen outputs at a time in four vectors of four, each its own chain
    // of multiply-adds, so the additions of one never wait on another's.
    using Vec = float __attribute__((vector_size(16)));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Vec acc[4] = {};
        for (int k = 0; k < kTaps; ++k) {
            const float* xk = x + i + size_t(k);
            for (int v = 0; v < 4; ++v) {
                Vec xv;
                std::memcpy(&xv, xk + 4 * v, sizeof xv);
                acc[v] += taps_[k] * xv;
            }
        }
        std::memcpy(y + i, acc, sizeof acc);
    }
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
