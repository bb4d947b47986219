#pragma once
// libsoxr's streaming resampler for interleaved 32-bit float samples, high
// quality, linear phase: its output is time-aligned with the input (the
// library removes its own filter delay), so the only trace of the filter is
// the samples it holds back until drain() is called. The library is loaded
// with the first resampler; without it ok() is false and the log says why.
#include <cstddef>
#include <cstdint>
#include <vector>

struct soxr;
namespace audio {

struct SoxrCalls;

class SoxrResampler {
public:
    // A resampler from `in_rate` to `out_rate` for `channels` interleaved
    // channels. ok() is false when the library refuses the set-up.
    SoxrResampler(double in_rate, double out_rate, int32_t channels);
    ~SoxrResampler();
    SoxrResampler(const SoxrResampler&) = delete;
    SoxrResampler& operator=(const SoxrResampler&) = delete;

    bool ok() const { return soxr_ != nullptr; }
    // Resamples `frames` frames and appends what comes out to `out`. False
    // on a library error (nothing more can then be produced).
    bool process(const float* in, int64_t frames, std::vector<float>& out);
    // At the end of the data: appends every frame still held back.
    bool drain(std::vector<float>& out);
    // Forgets all history, for a fresh signal with the same set-up.
    void clear();

private:
    bool run(const float* in, size_t frames, std::vector<float>& out);

    const SoxrCalls* lib_ = nullptr;
    soxr* soxr_ = nullptr;
    int32_t channels_;
    double ratio_;
};

}  // namespace audio
