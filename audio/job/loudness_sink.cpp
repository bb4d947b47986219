#include "audio/job/loudness_sink.h"

#include <algorithm>
#include <cmath>

#include "audio/ebur128/ebur128_state.h"

namespace audio {

LoudnessSink::LoudnessSink(const FadeEnvelope& envelope, int32_t rate, double lowpass_hz)
    : envelope_(envelope),
      meter_(std::make_unique<Ebur128State>(1, rate)),
      low_pass_(lowpass_hz, rate),
      // The library's own 100 ms, so that the segments fall on its blocks.
      segment_frames_(std::max<int64_t>((rate + 5) / 10, 1)) {}

LoudnessSink::~LoudnessSink() = default;

void LoudnessSink::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (block.empty() || block.channels != 1 || block.bits_per_sample != 16) return;
    const int64_t n = frames(block);
    if (n <= 0) return;
    const auto* s = reinterpret_cast<const int16_t*>(block.data.data());
    in_.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) in_[static_cast<size_t>(i)] = s[i] * (1.0f / 32768);
    filtered_.clear();
    low_pass_.process(in_.data(), n, filtered_);
    measure(filtered_.data(), static_cast<int64_t>(filtered_.size()));
}

void LoudnessSink::finish() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    filtered_.clear();
    low_pass_.flush(filtered_);
    measure(filtered_.data(), static_cast<int64_t>(filtered_.size()));
}

void LoudnessSink::measure(const float* samples, int64_t n) {
    if (n <= 0) return;
    if (!overflow_ && kept_.size() + static_cast<size_t>(n) > kKeptMax) {
        overflow_ = true;
        std::vector<float>().swap(kept_);
    }
    if (!overflow_) kept_.insert(kept_.end(), samples, samples + n);
    const int64_t body_end = envelope_.frames() - envelope_.tail();
    for (int64_t done = 0; done < n;) {
        const int64_t at = position_ + done;
        const int64_t piece = std::min(n - done, segment_frames_ - at % segment_frames_);
        const float* p = samples + done;
        if (at < envelope_.head() || at + piece > body_end) {
            shaped_.resize(static_cast<size_t>(piece));
            for (int64_t i = 0; i < piece; ++i)
                shaped_[static_cast<size_t>(i)] = static_cast<float>(p[i] * envelope_.gain(at + i));
            p = shaped_.data();
        }
        meter_->add(p, piece);
        done += piece;
        if ((at + piece) % segment_frames_ == 0) segments_.push_back(meter_->recent_energy(100));
    }
    position_ += n;
}

double LoudnessSink::loudness() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return meter_->loudness();
}

}  // namespace audio
