/*
 * Turns each accepted block's 16-bit samples into floats at full scale ±1 and hands them to the
 * resampler. Whatever the resampler returns for that call becomes a 16-bit mono block at the
 * output rate. The in_ and out_ vectors are reused across calls, so each call overwrites what the
 * previous one left.
 */
#include "audio/job/filter_resample.h"

#include <algorithm>
#include <cmath>

#include "audio/convert/soxr_resampler.h"

namespace audio {

FilterResample::FilterResample(int32_t in_rate, int32_t out_rate)
    : in_rate_(in_rate),
      out_rate_(out_rate),
      resampler_(std::make_unique<SoxrResampler>(in_rate, out_rate, 1)) {}

FilterResample::~FilterResample() = default;

bool FilterResample::ok() const {
    return resampler_->ok();
}

Block FilterResample::transform(const Block& in) {
    if (in.empty() || in.channels != 1 || in.bits_per_sample != 16 || in.sample_rate != in_rate_)
        return in;
    const int64_t n = frames(in);
    const auto* s = reinterpret_cast<const int16_t*>(in.data.data());
    in_.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) in_[static_cast<size_t>(i)] = s[i] / 32768.0f;
    out_.clear();
    // out_ holds only what the resampler returns for this call; when it returns nothing, emit()
    // yields an empty block.
    resampler_->process(in_.data(), n, out_);
    return emit();
}

void FilterResample::finish() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    out_.clear();
    resampler_->drain(out_);
    send(*this, emit());
}

Block FilterResample::emit() {
    if (out_.empty()) return Block{};
    Block out{Buffer(out_.size() * 2), 1, 16, out_rate_};
    auto* d = reinterpret_cast<int16_t*>(out.data.writable_data());
    for (size_t i = 0; i < out_.size(); ++i)
        d[i] = static_cast<int16_t>(std::clamp(std::lrint(out_[i] * 32768.0f), -32768L, 32767L));
    return out;
}

}  // namespace audio
