#pragma once
// LoudnessSink: the end of the measuring pass when the ringtone is to be made
// louder. It takes the mono fragment at the rate the encoder will work at,
// takes out the band the encoder drops (LowPass), keeps the result for the
// encoding, and measures its integrated loudness (libebur128) with the fades
// and ramps of the envelope applied, as the ringtone will hold them.
//
// Besides the whole fragment's loudness it keeps the K-weighted energy of
// every 100 ms segment, which the gating blocks are made of, so that the
// loudness of the fragment under another gain or a limiter can be worked out
// without measuring it again (LouderGain).
//
// Blocks other than 16-bit mono are ignored. Runs under the sink's lock;
// finish() after the last block. The low-pass runs on the caller's thread,
// the measuring on a thread of its own beside it (the two cost about the
// same); what it measured is there once finish() has returned.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/flow/data_flow.h"
#include "audio/job/fade_envelope.h"
#include "audio/job/low_pass.h"

namespace audio {

class BlockHandOff;

class LoudnessSink : public DataSink {
public:
    // `lowpass_hz`: the encoder's low-pass (at or above half the rate: none).
    LoudnessSink(const FadeEnvelope& envelope, int32_t rate, double lowpass_hz);
    ~LoudnessSink() override;

    void on_data(const Block& block) override;
    // Measures the samples the low-pass still holds.
    void finish();

    // LUFS of what came so far; minus infinity for silence.
    double loudness() const;
    // The fragment as it came, low-passed, without the envelope, full scale
    // +-1; kept up to kKeptMax samples (empty when it was longer).
    static constexpr size_t kKeptMax = 8 * 1024 * 1024;
    const std::vector<float>& kept() const { return kept_; }
    // The K-weighted mean square of each whole 100 ms segment (with the
    // envelope), in order, and the segment's length in samples.
    const std::vector<double>& segment_energies() const;
    int64_t segment_frames() const;
    const FadeEnvelope& envelope() const { return envelope_; }

private:
    class Meter;
    // Keeps low-passed samples and hands them to the meter.
    void measure(const float* samples, int64_t n);

    FadeEnvelope envelope_;
    LowPass low_pass_;
    std::vector<float> in_, filtered_;
    std::vector<float> kept_;
    bool overflow_ = false;
    std::unique_ptr<Meter> meter_;
    std::unique_ptr<BlockHandOff> hand_off_;
};

}  // namespace audio
