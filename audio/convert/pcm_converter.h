#pragma once
// PcmConverter: turns decoded float samples of any channel count and rate into
// what the MP3 encoder and the player take: 16-bit interleaved PCM, mono or
// stereo, at one of the encoder's sample rates.
//
// Input: interleaved floats, full scale +-1.0, channels in the WAV / FLAC order
// (L R, then C, LFE, back L/R, side L/R as the count grows). More than two
// channels are folded to stereo: front left and right at full level, centre and
// surrounds at -3 dB on their side (centres on both), LFE dropped; the result
// is then scaled down by the sum of one side's coefficients, so the fold never
// clips. Mono stays mono, stereo stays stereo untouched.
//
// Output: when the rate changes, libsoxr resamples (high quality, linear
// phase, so the output stays time-aligned). Samples are rounded to nearest and
// saturate at the int16 range, so a float that was an int16 / 32768 comes out
// as that int16 again. Over a run of push() calls closed by flush(), the frames
// out are exactly in_frames * out_rate / in_rate, rounded to nearest.
//
// Threads: one converter per stream; no shared state.
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

class SoxrResampler;

class PcmConverter {
public:
    // in_channels >= 1, in_rate > 0.
    PcmConverter(int32_t in_channels, int32_t in_rate);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    // The encoder rate a source rate is converted to: the rate itself when the
    // encoder takes it; 44100 for rates above 48000 of the 44.1 kHz family
    // (88200, 176400 ...), 48000 for other rates above 48000; otherwise the
    // nearest encoder rate at or above it.
    static int32_t output_rate_for(int32_t in_rate);
    // 1 for mono, 2 for anything else.
    static int32_t output_channels_for(int32_t in_channels);

    int32_t out_rate() const { return out_rate_; }
    int32_t out_channels() const { return out_channels_; }
    bool resamples() const { return out_rate_ != in_rate_; }
    // False when the resampler could not be set up; push() and flush() then
    // produce nothing.
    bool ok() const;

    // Converts `frames` input frames and appends the frames that come out (a
    // resampler holds some back until flush()).
    void push(const float* interleaved, int64_t frames, std::vector<int16_t>& out);
    // At the end of the data: appends the frames still held back.
    void flush(std::vector<int16_t>& out);
    // After a seek: forgets all history, as if newly made.
    void reset();

private:
    void fold(const float* in, int64_t frames);
    void append_int16(const float* samples, size_t count, std::vector<int16_t>& out);

    int32_t in_channels_;
    int32_t in_rate_;
    int32_t out_channels_;
    int32_t out_rate_;
    // Per output side, the weight of each input channel (left, then right).
    std::vector<float> left_gain_, right_gain_;
    std::unique_ptr<SoxrResampler> resampler_;
    std::vector<float> folded_, resampled_;
    int64_t frames_in_ = 0;
    int64_t frames_out_ = 0;
};

}  // namespace audio
