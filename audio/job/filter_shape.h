#pragma once
// FilterShape: the last touch on the mono ringtone before the encoder: a gain
// in floating point under a true-peak limiter (the "louder" level), and the
// fades and de-click ramps of a FadeEnvelope over the fragment's samples.
//
// Input and output are 16-bit mono blocks. Without gain and limiter only the
// samples of the envelope's head and tail change; the rest pass untouched.
// With the limiter the output trails the input by its look-ahead, so the
// owner calls finish() after the last block to send the rest: the output then
// has exactly as many samples as the input. Other blocks pass unchanged.
// Runs under the filter's lock on the pumping thread.
#include <memory>
#include <vector>

#include "audio/flow/filter.h"
#include "audio/job/fade_envelope.h"

namespace audio {

class TruePeakLimiter;

class FilterShape : public Filter {
public:
    // The limiter's ceiling for a bitrate, leaving the encoder room for its
    // own overshoot so that the decoded ringtone stays below -1 dBTP: the
    // most its noise added to limited music and noise here (2 dB at 64 kbit/s,
    // 2.5 at 32). The louder level lowers it further where a probe of the
    // fragment through the encoder, or the decoded ringtone, shows more.
    static double ceiling_db(int32_t bitrate) { return bitrate >= 64000 ? -3.0 : -3.5; }

    FilterShape();
    ~FilterShape() override;

    // Starts afresh over a fragment shaped by `envelope`; `gain` multiplies
    // every sample and, with `limit`, the result stays under `ceiling_db` dBTP.
    void set(const FadeEnvelope& envelope, double gain, bool limit, double ceiling_db,
             int32_t rate);
    Block transform(const Block& in) override;
    // Sends the samples the limiter still holds downstream.
    void finish();

    // The smallest gain the limiter applied (1 when it never acted).
    double lowest_limiter_gain() const;

private:
    Block shape_in_place(const Block& in);
    Block shape_limited(const Block& in);
    Block emit(const std::vector<float>& samples, int32_t rate);

    FadeEnvelope envelope_;
    float gain_ = 1;
    int64_t position_ = 0;  // output samples so far
    int32_t rate_ = 0;
    std::unique_ptr<TruePeakLimiter> limiter_;
    std::vector<float> in_, out_;
};

}  // namespace audio
