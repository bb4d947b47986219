/*
 * Measures what MP3 encoding does to a mono fragment. encode() runs the fragment through LAME in
 * chunks of 1152 samples, and decode() turns the bytes back into floats through DecodedMp3.
 * measure() then compares the input's loudness and true peak with those of the decoded samples,
 * once the decoded samples are shifted by the encoder's delay.
 */
#include "audio/job/encoder_probe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/ebur128/ebur128_state.h"
#include "audio/encoder/lame_encoder.h"
#include "audio/job/decoded_mp3.h"
#include "audio/job/true_peak_limiter.h"

namespace audio {

namespace {

std::vector<uint8_t> encode(const float* samples, int64_t n, int32_t rate, int32_t bitrate,
                            int32_t& delay) {
    std::vector<uint8_t> mp3;
    LameEncoder encoder;
    // If the encoder cannot open, the result is empty, and measure() rejects it as too short.
    if (!encoder.open(rate, 1, bitrate / 1000)) return mp3;
    delay = encoder.encoder_delay();
    std::vector<int16_t> pcm(1152);
    std::vector<uint8_t> out(LameEncoder::kOutputBytes);
    for (int64_t at = 0; at < n; at += 1152) {
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(1152, n - at));
        for (int32_t i = 0; i < count; ++i)
            pcm[size_t(i)] = static_cast<int16_t>(
                std::clamp(std::lrint(samples[at + i] * 32768.0), -32768L, 32767L));
        const int bytes = encoder.encode(pcm.data(), nullptr, count, out.data(), out.size());
        // Any encoder error discards the whole stream, so a partial encoding is never measured.
        if (bytes < 0) return {};
        mp3.insert(mp3.end(), out.begin(), out.begin() + bytes);
    }
    const int bytes = encoder.flush(out.data(), out.size());
    if (bytes < 0) return {};
    mp3.insert(mp3.end(), out.begin(), out.begin() + bytes);
    return mp3;
}

std::vector<float> decode(const std::vector<uint8_t>& mp3) {
    DecodedMp3 decoded;
    // The whole stream goes in as one block. on_data() runs under the sink's lock, as DecodedMp3
    // expects, and finish() then decodes the last frame.
    Block block{Buffer(mp3.data(), mp3.size()), static_cast<int32_t>(mp3.size()), 0, 0};
    {
        std::lock_guard<std::recursive_mutex> guard(decoded.lock());
        decoded.on_data(block);
    }
    decoded.finish();
    return decoded.pcm();
}

double loudness(const float* samples, int64_t n, int32_t rate) {
    Ebur128State meter(1, rate);
    meter.add(samples, n);
    return meter.loudness();
}

}  // namespace

EncoderProbe::Effect EncoderProbe::measure(const float* samples, int64_t n, int32_t rate,
                                           int32_t bitrate) {
    Effect effect;
    int32_t delay = 0;
    const std::vector<float> decoded = decode(encode(samples, n, rate, bitrate, delay));
    // The decoder's samples trail the input's by the encoder's delay.
    if (delay < 0 || int64_t(decoded.size()) < delay + n) return effect;
    // Skipping the delay lines up decoded sample i with input sample i, so both sides are measured
    // over the same n samples.
    const float* out = decoded.data() + delay;
    const double in_lufs = loudness(samples, n, rate), out_lufs = loudness(out, n, rate);
    const double in_peak = TruePeakLimiter::true_peak_of(samples, n);
    const double out_peak = TruePeakLimiter::true_peak_of(out, n);
    // Silence gives non-finite loudness or a zero peak; in that case the effect stays not ok
    // instead of holding an infinite difference.
    if (!std::isfinite(in_lufs) || !std::isfinite(out_lufs) || in_peak <= 0 || out_peak <= 0)
        return effect;
    effect.ok = true;
    effect.loudness_db = out_lufs - in_lufs;
    // For example, a decoded peak 1.122 times the input's gives 20 log10(1.122), or about +1.0 dB
    // of overshoot.
    effect.overshoot_db = 20 * std::log10(out_peak / in_peak);
    return effect;
}

}  // namespace audio
