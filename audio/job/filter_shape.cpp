/*
 * Scales each 16-bit mono block by the gain, optionally runs it through the true-peak limiter, and
 * multiplies samples in the envelope's head or tail by the envelope's gain at their position.
 * position_ counts output samples since set(), so a limiter's delay does not shift the fades.
 * Without gain or limiter, the in-place path leaves blocks in the body alone.
 */
#include "audio/job/filter_shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/job/true_peak_limiter.h"

namespace audio {

namespace {

bool mono16(const Block& b) {
    return !b.empty() && b.channels == 1 && b.bits_per_sample == 16 && b.length() >= 2;
}

int16_t to_int16(double v) {
    return static_cast<int16_t>(std::clamp(std::lrint(v), -32768L, 32767L));
}

}  // namespace

FilterShape::FilterShape() = default;
FilterShape::~FilterShape() = default;

void FilterShape::set(const FadeEnvelope& envelope, double gain, bool limit, double ceiling_db,
                      int32_t rate) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    envelope_ = envelope;
    gain_ = static_cast<float>(gain);
    position_ = 0;
    rate_ = rate;
    limiter_.reset();
    // The ceiling arrives in dB and 10^(dB/20) gives the linear amplitude; -3 dB gives about
    // 0.708.
    if (limit) limiter_ = std::make_unique<TruePeakLimiter>(rate, std::pow(10.0, ceiling_db / 20));
}

double FilterShape::lowest_limiter_gain() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return limiter_ ? limiter_->lowest_gain() : 1.0;
}

Block FilterShape::transform(const Block& in) {
    if (!mono16(in)) return in;
    // gain_ is a float, so only a gain of exactly 1 takes the in-place path.
    if (!limiter_ && gain_ == 1.0f) return shape_in_place(in);
    return shape_limited(in);
}

// Only the envelope's head and tail change: a block wholly between them goes
// on as it came.
Block FilterShape::shape_in_place(const Block& in) {
    const int64_t n = frames(in);
    const int64_t first = position_;
    position_ += n;
    const int64_t body_end = envelope_.frames() - envelope_.tail();
    // position_ is advanced before this early return, so later blocks still line up.
    if (first >= envelope_.head() && first + n <= body_end) return in;
    Block out = in;
    out.data = Buffer(in.data.data(), static_cast<size_t>(n) * 2);
    auto* s = reinterpret_cast<int16_t*>(out.data.writable_data());
    for (int64_t i = 0; i < n; ++i) {
        const int64_t at = first + i;
        if (at >= envelope_.head() && at < body_end) continue;
        s[i] = to_int16(s[i] * envelope_.gain(at));
    }
    return out;
}

Block FilterShape::shape_limited(const Block& in) {
    const int64_t n = frames(in);
    const auto* s = reinterpret_cast<const int16_t*>(in.data.data());
    in_.resize(static_cast<size_t>(n));
    // Folding 1/32768 into the gain converts and amplifies in one multiply; emit() multiplies by
    // 32768 again.
    const float scale = gain_ / 32768.0f;
    for (int64_t i = 0; i < n; ++i) in_[static_cast<size_t>(i)] = s[i] * scale;
    out_.clear();
    if (limiter_) {
        limiter_->process(in_.data(), n, out_);
    } else {
        // Without a limiter the scaled samples are the output; the swap moves them to out_ without
        // copying.
        out_.swap(in_);
    }
    return emit(out_, in.sample_rate);
}

Block FilterShape::emit(const std::vector<float>& samples, int32_t rate) {
    if (samples.empty()) return Block{};
    const size_t n = samples.size();
    Block out{Buffer(n * 2), 1, 16, rate};
    auto* d = reinterpret_cast<int16_t*>(out.data.writable_data());
    const int64_t body_end = envelope_.frames() - envelope_.tail();
    for (size_t i = 0; i < n; ++i) {
        const int64_t at = position_ + static_cast<int64_t>(i);
        double v = samples[i] * 32768.0;
        if (at < envelope_.head() || at >= body_end) v *= envelope_.gain(at);
        d[i] = to_int16(v);
    }
    // Advanced only after the loop, so each `at` counts from this block's first output sample.
    position_ += static_cast<int64_t>(n);
    return out;
}

void FilterShape::finish() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Without a limiter nothing is held back, so there is nothing to send.
    if (!limiter_) return;
    out_.clear();
    limiter_->flush(out_);
    send(*this, emit(out_, rate_));
}

}  // namespace audio
