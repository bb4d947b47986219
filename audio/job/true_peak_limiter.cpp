#include "audio/job/true_peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

namespace audio {

TruePeakLimiter::TruePeakLimiter(int32_t rate, double ceiling, double look_ahead_seconds)
    : ceiling_(static_cast<float>(ceiling)),
      window_(std::max<int64_t>(std::llround(look_ahead_seconds * rate), 1)),
      release_(static_cast<float>(1 - std::exp(-1.0 / (0.020 * std::max(rate, 1))))),
      held_(static_cast<size_t>(window_), 1.0f) {
    // Phase p interpolates at kCentre + p / 4, between the judged sample and
    // the next one, from the kTaps samples around it (Hann-windowed sinc,
    // each phase scaled to unity gain at DC).
    for (int p = 1; p < kPhases; ++p) {
        double sum = 0;
        double h[kTaps];
        for (int j = 0; j < kTaps; ++j) {
            const double d = j - kCentre - double(p) / kPhases;
            const double sinc = std::sin(std::numbers::pi * d) / (std::numbers::pi * d);
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * d / (kTaps / 2 + 1));
            h[j] = sinc * window;
            sum += h[j];
        }
        for (int j = 0; j < kTaps; ++j) taps_[j][p - 1] = static_cast<float>(h[j] / sum);
    }
    float reach = 1;  // the most an interpolated value can exceed its inputs by
    for (int p = 0; p < kPhases - 1; ++p) {
        float sum = 0;
        for (const auto& tap : taps_) sum += std::fabs(tap[p]);
        reach = std::max(reach, sum);
    }
    quiet_ = ceiling_ / reach;
    size_t ring = 1;
    while (ring < static_cast<size_t>(window_ + kTaps)) ring *= 2;
    delay_.assign(ring, 0.0f);
    delay_mask_ = ring - 1;
    held_sum_ = double(window_);
    inverse_window_ = 1.0 / double(window_);
}

int64_t TruePeakLimiter::latency() const {
    // The judged sample trails the input by the interpolator's reach, and
    // leaves once the window behind it is known.
    return (kTaps - 1 - kCentre) + window_ - 1;
}

float TruePeakLimiter::true_peak(const float* h) const {
    // h: the last kTaps inputs, oldest first.
    // The three phases side by side in one vector, in two chains of
    // multiply-adds (even and odd taps) that do not wait on each other.
    using Vec = float __attribute__((vector_size(16)));
    Vec even = {}, odd = {};
    for (int j = 0; j < kTaps; j += 2) {
        Vec a, b;
        std::memcpy(&a, taps_[j], sizeof a);
        std::memcpy(&b, taps_[j + 1], sizeof b);
        even += a * h[j];
        odd += b * h[j + 1];
    }
    const Vec sum = even + odd;
    float v[4];
    std::memcpy(v, &sum, sizeof v);
    float peak = std::fabs(h[kCentre]);
    for (int p = 0; p < kPhases - 1; ++p) peak = std::max(peak, std::fabs(v[p]));
    return peak;
}

void TruePeakLimiter::process(const float* in, int64_t n, std::vector<float>& out) {
    run(in, n, true, out);
}

void TruePeakLimiter::flush(std::vector<float>& out) {
    const std::vector<float> zeros(static_cast<size_t>(latency()), 0.0f);
    run(zeros.data(), latency(), false, out);
}

inline void TruePeakLimiter::hold(float minimum, float& released, size_t& held_at,
                                  int64_t& held_below, double& held_sum) {
    // Down at once, back up slowly (and all the way, not forever just short).
    released = std::min(minimum, released + (1 - released) * release_);
    if (released > 0.99999f) released = 1;
    float& slot = held_[held_at];
    held_at = held_at + 1 == held_.size() ? 0 : held_at + 1;
    held_below += (released < 1) - (slot < 1);
    held_sum += released - slot;
    slot = released;
    if (held_below == 0) held_sum = double(window_);  // no drift while idle
}

void TruePeakLimiter::run(const float* in, int64_t n, bool signal, std::vector<float>& out) {
    if (n <= 0) return;
    const size_t base = out.size();
    out.resize(base + static_cast<size_t>(n));  // no more than came in leave
    float* leaves = out.data() + base;
    size_t count = 0;
    // The state that changes every sample, in locals for the loop.
    int history_at = history_at_;
    int64_t written = written_, real = real_, last_loud = last_loud_, held_below = held_below_;
    float released = released_;
    size_t held_at = held_at_;
    double held_sum = held_sum_, lowest = lowest_gain_;
    constexpr int64_t kLag = kTaps - 1 - kCentre;  // the judged sample trails the newest
    for (int64_t i = 0; i < n; ++i) {
        const float x = in[i];
        if (signal) ++real;
        // The history is kept twice over, so its last kTaps inputs always lie
        // in one run without shifting.
        history_at = history_at + 1 == kTaps ? 0 : history_at + 1;
        history_[history_at] = history_[history_at + kTaps] = x;
        delay_[static_cast<size_t>(written) & delay_mask_] = x;
        if (std::fabs(x) >= quiet_) last_loud = written;
        const int64_t judged = written - kLag;
        const bool in_reach = last_loud >= written - (kTaps - 1);
        ++written;
        if (judged < 0) continue;
        const int64_t leaving = judged - (window_ - 1);
        const bool gives = leaving >= 0 && leaving < real;

        if (!in_reach && held_below == 0 && released == 1.0f && minima_.empty()) {
            // Idle: the judged sample needs no gain (no input in its reach is
            // loud), nothing enters the minima, the released gain stays 1 and
            // every held slot stays 1 (their order does not matter).
            if (gives) leaves[count++] = delay_[static_cast<size_t>(leaving) & delay_mask_];
            continue;
        }

        // The gain the judged sample needs, and the smallest such over the
        // window; samples that need none are not kept (an empty list means 1).
        const float peak = in_reach ? true_peak(history_ + history_at + 1) : 0.0f;
        if (peak > ceiling_) {
            const float need = ceiling_ / peak;
            while (minima_.size() > minima_head_ && minima_.back().second >= need)
                minima_.pop_back();
            minima_.emplace_back(judged, need);
        }
        while (minima_head_ < minima_.size() && minima_[minima_head_].first <= judged - window_)
            ++minima_head_;
        if (minima_head_ == minima_.size()) {
            minima_.clear();
            minima_head_ = 0;
        } else if (minima_head_ > 4096) {
            minima_.erase(minima_.begin(),
                          minima_.begin() + static_cast<std::ptrdiff_t>(minima_head_));
            minima_head_ = 0;
        }
        const float minimum = minima_.empty() ? 1.0f : minima_[minima_head_].second;
        hold(minimum, released, held_at, held_below, held_sum);

        if (!gives) continue;
        const float sample = delay_[static_cast<size_t>(leaving) & delay_mask_];
        if (held_below == 0) {
            leaves[count++] = sample;
            continue;
        }
        const float gain = static_cast<float>(std::min(held_sum * inverse_window_, 1.0));
        lowest = std::min<double>(lowest, gain);
        leaves[count++] = sample * gain;
    }
    history_at_ = history_at;
    written_ = written;
    real_ = real;
    last_loud_ = last_loud;
    held_below_ = held_below;
    released_ = released;
    held_at_ = held_at;
    held_sum_ = held_sum;
    lowest_gain_ = lowest;
    out.resize(base + count);
}

void TruePeakLimiter::true_peaks(const float* samples, int64_t n, int64_t count,
                                 std::vector<float>& peaks) {
    peaks.resize(static_cast<size_t>(std::max<int64_t>(count, 0)));
    // Each peak depends on its neighbours alone: the second half is worked
    // out on a core of its own while this thread does the first.
    const TruePeakLimiter meter(1, 1.0);
    const int64_t half = count / 2 / 4 * 4;
    std::thread helper;
    if (half >= 65536)
        helper = std::thread([&] { meter.peaks_between(samples, n, half, count, peaks.data()); });
    meter.peaks_between(samples, n, 0, helper.joinable() ? half : count, peaks.data());
    if (helper.joinable()) helper.join();
}

namespace {

// The judged peaks of m samples from `padded` (each judged sample's
// neighbours around it, oldest first), eight at a time: the three
// interpolating phases side by side; returns how many it worked out (the
// rest are fewer than eight). Made for processors with wide vectors and
// fused multiply-adds too, picked when the program starts.
// (The limiter's own interpolator: 12 taps per phase, the judged sample
// the sixth.)
constexpr int kEightTaps = 12, kEightCentre = 5;
__attribute__((target_clones("arch=x86-64-v3", "default"))) int64_t peaks_by_eight(
    const float (*taps)[4], const float* padded, int64_t m, float* out) {
    using Vec = float __attribute__((vector_size(32)));
    int64_t j = 0;
    for (; j + 8 <= m; j += 8) {
        Vec first = {}, second = {}, third = {};
        for (int t = 0; t < kEightTaps; ++t) {
            Vec x;
            std::memcpy(&x, padded + j + t, sizeof x);
            first += taps[t][0] * x;
            second += taps[t][1] * x;
            third += taps[t][2] * x;
        }
        Vec peak;
        std::memcpy(&peak, padded + j + kEightCentre, sizeof peak);
        peak = peak < 0 ? -peak : peak;
        first = first < 0 ? -first : first;
        second = second < 0 ? -second : second;
        third = third < 0 ? -third : third;
        peak = first > peak ? first : peak;
        peak = second > peak ? second : peak;
        peak = third > peak ? third : peak;
        std::memcpy(out + j, &peak, sizeof peak);
    }
    return j;
}

}  // namespace

void TruePeakLimiter::peaks_between(const float* samples, int64_t n, int64_t first, int64_t last,
                                    float* peaks) const {
    static_assert(kPhases == 4 && kTaps == kEightTaps && kCentre == kEightCentre);
    // In chunks, each with the interpolator's reach of neighbours (zeros
    // beyond the signal).
    constexpr int64_t kChunk = 4096;
    float padded[kChunk + kTaps] = {};
    for (int64_t from = first; from < last; from += kChunk) {
        const int64_t m = std::min(kChunk, last - from);
        // padded[i] is sample from + i - kCentre.
        const int64_t lo = std::clamp<int64_t>(kCentre - from, 0, m + kTaps - 1);
        const int64_t hi = std::clamp<int64_t>(n - from + kCentre, lo, m + kTaps - 1);
        std::fill(padded, padded + lo, 0.0f);
        std::copy(samples + from + lo - kCentre, samples + from + hi - kCentre, padded + lo);
        std::fill(padded + hi, padded + m + kTaps - 1, 0.0f);
        float* out = peaks + from;
        for (int64_t j = peaks_by_eight(taps_, padded, m, out); j < m; ++j)
            out[j] = true_peak(padded + j);
    }
}

void TruePeakLimiter::limit(const float* samples, const float* peaks, int64_t n, float gain,
                            std::vector<float>& out) {
    if (n <= 0) return;
    const size_t base = out.size();
    out.resize(base + static_cast<size_t>(n));
    float* leaves = out.data() + base;
    // The same steps as run() takes, the judged sample's peak looked up
    // instead of interpolated: judged sample j lets sample j - (window - 1)
    // leave, up to the last of the signal.
    int64_t held_below = held_below_;
    float released = released_;
    size_t held_at = held_at_;
    double held_sum = held_sum_, lowest = lowest_gain_;
    const float ceiling = ceiling_;
    const int64_t end = n + window_ - 1;
    // The sliding minimum's candidates, in a ring: no more than the window
    // holds ever wait at once.
    size_t ring = 1;
    while (ring < static_cast<size_t>(window_) + 2) ring *= 2;
    const size_t mask = ring - 1;
    std::vector<int64_t> at(ring);
    std::vector<float> need_at(ring);
    size_t head = 0, tail = 0;  // candidates [head, tail), oldest first
    for (int64_t judged = 0; judged < end; ++judged) {
        const int64_t leaving = judged - (window_ - 1);
        const float peak = peaks[judged] * gain;
        if (held_below == 0 && released == 1.0f && head == tail && peak <= ceiling) {
            if (leaving >= 0) leaves[leaving] = samples[leaving] * gain;
            continue;
        }
        if (peak > ceiling) {
            const float need = ceiling / peak;
            while (tail != head && need_at[(tail - 1) & mask] >= need) --tail;
            at[tail & mask] = judged;
            need_at[tail & mask] = need;
            ++tail;
        }
        if (head != tail && at[head & mask] <= judged - window_) ++head;
        const float minimum = head == tail ? 1.0f : need_at[head & mask];
        hold(minimum, released, held_at, held_below, held_sum);

        if (leaving < 0) continue;
        const float sample = samples[leaving] * gain;
        if (held_below == 0) {
            leaves[leaving] = sample;
            continue;
        }
        const float g = static_cast<float>(std::min(held_sum * inverse_window_, 1.0));
        lowest = std::min<double>(lowest, g);
        leaves[leaving] = sample * g;
    }
    held_below_ = held_below;
    released_ = released;
    held_at_ = held_at;
    held_sum_ = held_sum;
    lowest_gain_ = lowest;
}

double TruePeakLimiter::true_peak_of(const float* samples, int64_t n) {
    return true_peak_of(samples, n, 0, n);
}

double TruePeakLimiter::true_peak_of(const float* samples, int64_t n, int64_t first, int64_t last) {
    TruePeakLimiter meter(1, 1.0);
    first = std::max<int64_t>(first, 0);
    last = std::min(last, n);
    // No value between samples exceeds its inputs by more than the reach
    // (1 / quiet_ at a ceiling of 1): only where an input in reach comes
    // within that of the peak so far is the interpolation worth working out.
    float peak = 0;
    for (int64_t i = first; i < last; ++i) peak = std::max(peak, std::fabs(samples[i]));
    float worth = peak * meter.quiet_;
    constexpr int64_t kLag = kTaps - 1 - kCentre;  // the judged sample trails the newest
    int64_t last_loud = first - kCentre - kTaps;
    for (int64_t i = first - kCentre; i < last + kLag; ++i) {
        meter.history_at_ = meter.history_at_ + 1 == kTaps ? 0 : meter.history_at_ + 1;
        const float x = i >= 0 && i < n ? samples[i] : 0.0f;
        meter.history_[meter.history_at_] = meter.history_[meter.history_at_ + kTaps] = x;
        if (std::fabs(x) >= worth) last_loud = i;
        if (i >= first + kLag && i - last_loud < kTaps) {
            peak = std::max(peak, meter.true_peak(meter.history_ + meter.history_at_ + 1));
            worth = peak * meter.quiet_;
        }
    }
    return peak;
}

}  // namespace audio
