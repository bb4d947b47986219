#pragma once
// FileReaderOpus: Ogg Opus through opusfile. Its blocks are 16-bit PCM at
// 48 kHz, so its source needs no decoder stage. Units are 48 kHz sample
// frames, after the encoder's pre-skip and end trim.
//
// A mono file gives mono blocks; anything else is folded to stereo by the
// library. A chained file (several Opus streams one after another) reads
// through all its links in the first link's channel count.
//
// A seek lands on the exact frame, but Opus decodes from a pre-roll, so the
// first few milliseconds after it differ slightly from a decode from the start.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "audio/flow/pumped_reader.h"
#include "audio/opus/opus_file.h"
#include "platform/services/file_stream.h"

namespace audio {

class FileReaderOpus : public PumpedReader {
public:
    // Frames one pull hands out at most.
    static constexpr int32_t kMaxPullFrames = 8192;
    static constexpr int32_t kRate = 48000;

    explicit FileReaderOpus(const std::u16string& path);
    ~FileReaderOpus() override;

    bool is_open() const override;
    OpenFailure open_failure() const override;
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
    OpenFailure open_file(const std::u16string& path);

    mutable std::recursive_mutex lock_;
    platform::FileStream file_;
    // Declared after the file: it is freed before the file closes.
    OpusFile opus_;
    OpenFailure failure_ = OpenFailure::not_audio;
    int32_t channels_ = 0;
    int64_t length_ = 0;
    std::vector<int16_t> stereo_;
    // A decode error or the end of the data came before the length: nothing
    // more can be produced until the next seek.
    bool ended_ = false;
    // A seek went to the very end, where the library cannot stand.
    bool at_length_ = false;
};

}  // namespace audio
