/*
 * Turns 16-bit mono blocks into floats, low-passes them, keeps the result up to kKeptMax samples,
 * and passes it through a hand-off to a Meter, which applies the fade envelope and feeds
 * libebur128. on_data, the low-pass and the keeping run on the caller's thread, and the Meter runs
 * behind the hand-off. That is why finish() must flush the low-pass and then finish the hand-off
 * before segment_energies() is read. A segment energy is taken each time the measured sample count
 * reaches a multiple of the segment length.
 */
#include "audio/job/loudness_sink.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/ebur128/ebur128_state.h"
#include "audio/pipeline/block_hand_off.h"

namespace audio {

// The measuring end: takes blocks of low-passed float samples, applies the
// envelope and measures them in pieces that end where the segments end.
class LoudnessSink::Meter : public DataSink {
public:
    Meter(const FadeEnvelope& envelope, int32_t rate)
        : envelope_(envelope),
          meter_(1, rate),
          // The library's own 100 ms, so that the segments fall on its blocks.
          segment_frames_(std::max<int64_t>((rate + 5) / 10, 1)) {}

    void on_data(const Block& block) override {
        std::lock_guard<std::recursive_mutex> guard(lock());
        measure(reinterpret_cast<const float*>(block.data.data()),
                static_cast<int64_t>(block.length() / sizeof(float)));
    }

    double loudness() const { return meter_.loudness(); }
    const std::vector<double>& segments() const { return segments_; }
    int64_t segment_frames() const { return segment_frames_; }

private:
    void measure(const float* samples, int64_t n) {
        const int64_t body_end = envelope_.frames() - envelope_.tail();
        for (int64_t done = 0; done < n;) {
            const int64_t at = position_ + done;
            // Pieces end on segment boundaries. With 4410-sample segments, a block of 1000 samples
            // starting at sample 4000 is measured as 410 and then 590, and the segment's energy is
            // read right after the 410.
            const int64_t piece = std::min(n - done, segment_frames_ - at % segment_frames_);
            const float* p = samples + done;
            // Only pieces that reach into the head or past the body's end are copied and shaped; a
            // piece lying wholly inside the body goes to the meter as it came.
            if (at < envelope_.head() || at + piece > body_end) {
                shaped_.resize(static_cast<size_t>(piece));
                for (int64_t i = 0; i < piece; ++i)
                    shaped_[static_cast<size_t>(i)] =
                        static_cast<float>(p[i] * envelope_.gain(at + i));
                p = shaped_.data();
            }
            meter_.add(p, piece);
            done += piece;
            // A trailing partial segment never reaches a boundary, so it adds no entry.
            if ((at + piece) % segment_frames_ == 0) segments_.push_back(meter_.recent_energy(100));
        }
        position_ += n;
    }

    FadeEnvelope envelope_;
    Ebur128State meter_;
    int64_t segment_frames_;
    int64_t position_ = 0;  // samples measured
    std::vector<float> shaped_;
    std::vector<double> segments_;
};

LoudnessSink::LoudnessSink(const FadeEnvelope& envelope, int32_t rate, double lowpass_hz)
    : envelope_(envelope),
      low_pass_(lowpass_hz, rate),
      meter_(std::make_unique<Meter>(envelope, rate)),
      hand_off_(std::make_unique<BlockHandOff>()) {
    // The hand-off carries every block that measure() produces to the Meter.
    connect(*hand_off_, meter_.get());
    // Room for the fragment the plan expects, so that keeping it copies nothing.
    kept_.reserve(static_cast<size_t>(
        std::clamp<int64_t>(envelope.frames() + LowPass::kTaps, 0, int64_t(kKeptMax))));
}

LoudnessSink::~LoudnessSink() {
    // Finishes the hand-off even when finish() was never called.
    hand_off_->finish();
}

void LoudnessSink::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Anything other than 16-bit mono is dropped, neither kept nor measured.
    if (block.empty() || block.channels != 1 || block.bits_per_sample != 16) return;
    const int64_t n = frames(block);
    if (n <= 0) return;
    const auto* s = reinterpret_cast<const int16_t*>(block.data.data());
    in_.resize(static_cast<size_t>(n));
    // For example, -32768 becomes -1.0 and 16384 becomes 0.5.
    for (int64_t i = 0; i < n; ++i) in_[static_cast<size_t>(i)] = s[i] * (1.0f / 32768);
    filtered_.clear();
    // On the first call the low-pass yields kTaps / 2 fewer samples than came in; finish() gets
    // them back.
    low_pass_.process(in_.data(), n, filtered_);
    measure(filtered_.data(), static_cast<int64_t>(filtered_.size()));
}

void LoudnessSink::finish() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    filtered_.clear();
    low_pass_.flush(filtered_);
    measure(filtered_.data(), static_cast<int64_t>(filtered_.size()));
    // The hand-off is finished only after the last low-passed samples went in, so the meter's
    // figures are complete once this returns.
    hand_off_->finish();
}

void LoudnessSink::measure(const float* samples, int64_t n) {
    if (n <= 0) return;
    // Once the kept samples would pass kKeptMax, all of them are dropped along with their storage
    // and nothing is kept after that, so kept() is empty rather than cut short. The samples are
    // still measured.
    if (!overflow_ && kept_.size() + static_cast<size_t>(n) > kKeptMax) {
        overflow_ = true;
        std::vector<float>().swap(kept_);
    }
    if (!overflow_) kept_.insert(kept_.end(), samples, samples + n);
    const size_t bytes = static_cast<size_t>(n) * sizeof(float);
    // The block carries 32-bit float mono samples, as the Meter reads them.
    Block block{Buffer(reinterpret_cast<const uint8_t*>(samples), bytes), 1, 32, 0};
    std::lock_guard<std::recursive_mutex> guard(hand_off_->lock());
    hand_off_->on_data(block);
}

double LoudnessSink::loudness() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return meter_->loudness();
}

const std::vector<double>& LoudnessSink::segment_energies() const {
    // This takes no lock, so it is meant to be read after finish() has returned.
    return meter_->segments();
}

int64_t LoudnessSink::segment_frames() const {
    return meter_->segment_frames();
}

}  // namespace audio
