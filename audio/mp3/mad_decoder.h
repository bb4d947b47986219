#pragma once
// libmad's stream, frame and synthesis state as one owned object: created
// together, freed together, one MPEG audio frame decoded at a time.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace audio {

class MadDecoder {
public:
    // Bytes libmad reads beyond the end of a frame; callers pad with zeros.
    static constexpr size_t kGuardBytes = 8;

    MadDecoder();
    ~MadDecoder();
    MadDecoder(const MadDecoder&) = delete;
    MadDecoder& operator=(const MadDecoder&) = delete;

    // Decodes and synthesises the frame at the start of `data`. `size` must
    // cover the frame plus kGuardBytes. False on any libmad error, recoverable
    // ones included; the previous PCM is then no longer valid.
    bool decode(const uint8_t* data, size_t size);
    // Like decode(), but synthesises one channel only: the mean of both
    // channels, mixed before the synthesis filter bank. The filter bank is
    // linear, so this equals mixing the decoded channels, at half the cost.
    // channels() then says 1. Keep to one of the two calls per decoder: the
    // filter bank's history is per channel.
    bool decode_mixed(const uint8_t* data, size_t size);

    // The PCM of the last decoded frame: samples per channel, channel count,
    // and each channel's samples in fixed point with 28 fractional bits.
    int length() const;
    int channels() const;
    const int32_t* samples(int channel) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace audio
