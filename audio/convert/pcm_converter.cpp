/*
 * Folds more than two channels to stereo with fixed gains, resamples through SoxrResampler when
 * the input rate is not an encoder rate, and rounds floats to saturated int16. The constructor
 * settles the gains, the output shape and the resampler once. push() then folds, resamples and
 * rounds each chunk, counting input and output frames so that flush() can make the whole run's
 * length exact. flush() and reset() both zero those counts and clear the resampler, so either one
 * starts a new run.
 */
#include "audio/convert/pcm_converter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/convert/soxr_resampler.h"

namespace audio {

namespace {

// Kept in ascending order: output_rate_for takes the first rate at or above the input.
constexpr std::array<int32_t, 9> kEncoderRates = {8000,  11025, 12000, 16000, 22050,
                                                  24000, 32000, 44100, 48000};

// Where each input channel goes when folding to stereo.
enum class Place { left, right, both, none };

// The WAV / FLAC channel orders for 3 to 8 channels.
std::vector<Place> layout(int32_t channels) {
    using P = Place;
    switch (channels) {
        case 3:
            return {P::left, P::right, P::both};  // L R C
        case 4:
            return {P::left, P::right, P::left, P::right};  // L R BL BR
        case 5:
            return {P::left, P::right, P::both, P::left, P::right};  // L R C BL BR
        case 6:
            return {P::left, P::right, P::both, P::none, P::left, P::right};  // + LFE
        case 7:                                                               // L R C LFE BC SL SR
            return {P::left, P::right, P::both, P::none, P::both, P::left, P::right};
        case 8:  // L R C LFE BL BR SL SR
            return {P::left, P::right, P::both, P::none, P::left, P::right, P::left, P::right};
        default:
            break;
    }
    // No known order: the first two are the front pair, the rest go to both.
    std::vector<P> places(static_cast<size_t>(channels), P::both);
    // Only reached for more than eight channels, since the constructor calls layout only above
    // two, so indices 0 and 1 exist.
    places[0] = P::left;
    places[1] = P::right;
    return places;
}

int16_t to_int16(float sample) {
    // Full scale +1.0 scales to 32768 and saturates to 32767 below; -1.0 gives exactly -32768.
    const float scaled = std::nearbyint(sample * 32768.0f);
    if (!(scaled >= -32768.0f)) return scaled > 0.0f ? 32767 : -32768;  // also NaN -> -32768
    if (scaled > 32767.0f) return 32767;
    return static_cast<int16_t>(scaled);
}

}  // namespace

PcmConverter::PcmConverter(int32_t in_channels, int32_t in_rate)
    : in_channels_(std::max(in_channels, 1)),
      in_rate_(std::max(in_rate, 1)),
      out_channels_(output_channels_for(in_channels_)),
      out_rate_(output_rate_for(in_rate_)) {
    if (in_channels_ > 2) {
        // Channels 0 and 1 keep gain 1.0; every other routed channel gets about 0.707, and LFE
        // (none) stays 0.
        const float minus_3db = static_cast<float>(1.0 / std::sqrt(2.0));
        left_gain_.assign(static_cast<size_t>(in_channels_), 0.0f);
        right_gain_.assign(static_cast<size_t>(in_channels_), 0.0f);
        const std::vector<Place> places = layout(in_channels_);
        for (size_t c = 0; c < places.size(); ++c) {
            const bool front = c < 2;
            const float g = front ? 1.0f : minus_3db;
            if (places[c] == Place::left || places[c] == Place::both) left_gain_[c] = g;
            if (places[c] == Place::right || places[c] == Place::both) right_gain_[c] = g;
        }
        // Scale so that a full-scale signal on every channel still fits.
        float left_sum = 0.0f, right_sum = 0.0f;
        for (size_t c = 0; c < places.size(); ++c) {
            left_sum += left_gain_[c];
            right_sum += right_gain_[c];
        }
        // For six channels, left gets L 1 + C 0.707 + BL 0.707 = 2.414, so every gain is
        // multiplied by about 0.414. The floor of 1.0 means the gains are never raised.
        const float scale = 1.0f / std::max({left_sum, right_sum, 1.0f});
        for (size_t c = 0; c < places.size(); ++c) {
            left_gain_[c] *= scale;
            right_gain_[c] *= scale;
        }
    }
    if (resamples())
        resampler_ = std::make_unique<SoxrResampler>(in_rate_, out_rate_, out_channels_);
}

PcmConverter::~PcmConverter() = default;

int32_t PcmConverter::output_rate_for(int32_t in_rate) {
    // Below 48000 the loop rounds up, for example 44000 to 44100; an input rate clamped to 1
    // becomes 8000.
    if (in_rate > 48000) return in_rate % 11025 == 0 ? 44100 : 48000;
    for (const int32_t rate : kEncoderRates)
        if (rate >= in_rate) return rate;
    return 48000;
}

int32_t PcmConverter::output_channels_for(int32_t in_channels) {
    return in_channels <= 1 ? 1 : 2;
}

bool PcmConverter::ok() const {
    // Without a rate change there is no resampler to fail, so the converter is always usable.
    return !resamples() || (resampler_ && resampler_->ok());
}

void PcmConverter::fold(const float* in, int64_t frames) {
    // folded_ is reused across calls and holds two floats per frame.
    folded_.resize(static_cast<size_t>(frames) * 2);
    const size_t n = static_cast<size_t>(in_channels_);
    for (int64_t f = 0; f < frames; ++f) {
        const float* frame = in + static_cast<size_t>(f) * n;
        float left = 0.0f, right = 0.0f;
        for (size_t c = 0; c < n; ++c) {
            left += frame[c] * left_gain_[c];
            right += frame[c] * right_gain_[c];
        }
        folded_[static_cast<size_t>(f) * 2] = left;
        folded_[static_cast<size_t>(f) * 2 + 1] = right;
    }
}

void PcmConverter::append_int16(const float* samples, size_t count, std::vector<int16_t>& out) {
    const size_t start = out.size();
    out.resize(start + count);
    std::transform(samples, samples + count, out.begin() + static_cast<std::ptrdiff_t>(start),
                   to_int16);
}

void PcmConverter::push(const float* interleaved, int64_t frames, std::vector<int16_t>& out) {
    // Zero or negative frames, or a failed resampler, append nothing and leave the counts
    // untouched.
    if (frames <= 0 || !ok()) return;
    const float* samples = interleaved;
    if (in_channels_ > 2) {
        fold(interleaved, frames);
        samples = folded_.data();
    }
    // frames_in_ counts input frames at the input rate; flush() derives the run's target length
    // from it.
    frames_in_ += frames;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(out_channels_);
    if (!resampler_) {
        append_int16(samples, count, out);
        frames_out_ += frames;
        return;
    }
    resampled_.clear();
    resampler_->process(samples, frames, resampled_);
    // A call may give fewer frames than its input implies, since the resampler holds some back
    // until drain().
    const int64_t made = static_cast<int64_t>(resampled_.size()) / out_channels_;
    append_int16(resampled_.data(), static_cast<size_t>(made) * out_channels_, out);
    frames_out_ += made;
}

void PcmConverter::flush(std::vector<int16_t>& out) {
    if (!resampler_ || !ok()) return;
    resampled_.clear();
    resampler_->drain(resampled_);
    // The exact length of the whole run, whatever the library's last call
    // rounded to: cut an excess, fill a shortfall with silence.
    const int64_t target = (frames_in_ * out_rate_ + in_rate_ / 2) / in_rate_;
    const int64_t want = std::max<int64_t>(0, target - frames_out_);
    // Drained frames beyond `want` are cut off by the resize; a shortfall is filled with zeros.
    resampled_.resize(static_cast<size_t>(want) * static_cast<size_t>(out_channels_), 0.0f);
    append_int16(resampled_.data(), resampled_.size(), out);
    frames_out_ += want;
    // Ready for a new run.
    resampler_->clear();
    frames_in_ = 0;
    frames_out_ = 0;
}

void PcmConverter::reset() {
    // Unlike flush(), the frames the resampler still holds are thrown away, not appended.
    if (resampler_) resampler_->clear();
    frames_in_ = 0;
    frames_out_ = 0;
}

}  // namespace audio
