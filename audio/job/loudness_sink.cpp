#include "audio/job/loudness_sink.h"

#include <algorithm>
#include <cmath>

#include "audio/ebur128/ebur128_state.h"

namespace audio {

LoudnessSink::LoudnessSink(const FadeEnvelope& envelope, int32_t rate)
    : envelope_(envelope), meter_(std::make_unique<Ebur128State>(1, rate)) {}

LoudnessSink::~LoudnessSink() = default;

void LoudnessSink::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (block.empty() || block.channels != 1 || block.bits_per_sample != 16) return;
    const int64_t n = frames(block);
    const auto* s = reinterpret_cast<const int16_t*>(block.data.data());
    const int64_t first = position_;
    position_ += n;
    const int64_t body_end = envelope_.frames() - envelope_.tail();
    if (!overflow_ && kept_.size() + static_cast<size_t>(n) > kKeptMax) {
        overflow_ = true;
        std::vector<int16_t>().swap(kept_);
    }
    if (first >= envelope_.head() && first + n <= body_end) {
        meter_->add(s, n);
        if (!overflow_) kept_.insert(kept_.end(), s, s + n);
        return;
    }
    shaped_.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        shaped_[static_cast<size_t>(i)] =
            static_cast<float>(s[i] / 32768.0 * envelope_.gain(first + i));
    meter_->add(shaped_.data(), n);
    if (overflow_) return;
    for (float v : shaped_)
        kept_.push_back(
            static_cast<int16_t>(std::clamp(std::lrint(v * 32768.0f), -32768L, 32767L)));
}

double LoudnessSink::loudness() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return meter_->loudness();
}

}  // namespace audio
