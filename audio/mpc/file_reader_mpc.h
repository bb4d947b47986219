#pragma once
// FileReaderMpc: Musepack (stream versions 7 and 8) through libmpcdec. Its
// blocks are 16-bit PCM, so its source needs no decoder stage. Units are
// sample frames.
//
// The reader decodes a whole frame (up to 1152 sample frames) at a time and
// keeps what a pull did not take in `pending`; `position` counts decoded
// frames, so it runs ahead of the frames handed out by at most one frame.
// A seek does not drop what is pending.
#include <cstdint>
#include <mutex>
#include <string>

#include "audio/flow/pumped_reader.h"
#include "audio/mpc/mpc_demux.h"
#include "platform/services/file_stream.h"

namespace audio {

class FileReaderMpc : public PumpedReader {
public:
    explicit FileReaderMpc(const std::u16string& path);
    ~FileReaderMpc() override;

    bool is_open() const override;
    bool at_end() const override;
    int32_t channels() const override;
    int32_t bits_per_sample() const override { return 16; }
    int32_t sample_rate() const override;
    int32_t bitrate() const override;
    int64_t units_from_seconds(double seconds) const override;
    double seconds_from_units(int64_t units) const override;
    int64_t length() const override;
    int64_t position() const override;
    void seek(int64_t units) override;
    Block pull(int32_t n) override;

protected:
    int32_t pull_count(int64_t remaining) const override;
    int64_t units_of(const Block& block) const override { return frames(block); }

private:
    mutable std::recursive_mutex lock_;
    platform::FileStream file_;
    MpcDemux mpc_;  // declared after the file, so it goes first
    int32_t channels_ = 0;
    int64_t length_ = 0;
    int64_t position_ = 0;
    Block pending_;
    // A decode error or the end of the stream came before `length`: nothing
    // more can be produced until the next seek.
    bool ended_ = false;
};

// Converts decoded samples (full scale +-1.0) to 16 bits the way the
// fixed-point decoder's output is converted: values below -1.0 give -32768,
// the rest are truncated toward minus infinity and limited to 32767.
int16_t mpc_to_s16(float value);

}  // namespace audio
