#pragma once
// FilterResample: 16-bit mono PCM to another rate, time-aligned (libsoxr,
// linear phase), so the ringtone's samples keep their places when the encoder
// works at a lower rate than the source's. Over a run closed by finish() the
// output has in x out_rate / in_rate samples, rounded. Blocks at another rate
// than the one set, or not 16-bit mono, pass unchanged. Runs under the
// filter's lock on the pumping thread.
#include <memory>
#include <vector>

#include "audio/flow/filter.h"

namespace audio {

class SoxrResampler;

class FilterResample : public Filter {
public:
    FilterResample(int32_t in_rate, int32_t out_rate);
    ~FilterResample() override;

    bool ok() const;
    Block transform(const Block& in) override;
    // Sends the samples the resampler still holds downstream.
    void finish();

private:
    Block emit();

    int32_t in_rate_, out_rate_;
    std::unique_ptr<SoxrResampler> resampler_;
    std::vector<float> in_, out_;
};

}  // namespace audio
