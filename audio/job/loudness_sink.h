#pragma once
// LoudnessSink: the end of the measuring pass when the ringtone is to be made
// louder: it takes the mono fragment as the encoder will get it (the fades and
// ramps of the envelope applied) and measures its integrated loudness.
// Blocks other than 16-bit mono are ignored. Runs under the sink's lock.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/flow/data_flow.h"
#include "audio/job/fade_envelope.h"

namespace audio {

class Ebur128State;

class LoudnessSink : public DataSink {
public:
    LoudnessSink(const FadeEnvelope& envelope, int32_t rate);
    ~LoudnessSink() override;

    void on_data(const Block& block) override;
    // LUFS of what came so far; minus infinity for silence.
    double loudness() const;
    // The shaped samples that came, kept for a second look (up to kKeptMax;
    // empty when the fragment was longer).
    static constexpr size_t kKeptMax = 16 * 1024 * 1024;
    const std::vector<int16_t>& kept() const { return kept_; }

private:
    FadeEnvelope envelope_;
    std::unique_ptr<Ebur128State> meter_;
    int64_t position_ = 0;
    std::vector<float> shaped_;
    std::vector<int16_t> kept_;
    bool overflow_ = false;
};

}  // namespace audio
