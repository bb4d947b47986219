#pragma once
// FileReaderOgg: Ogg Vorbis through Tremor. Its blocks are 16-bit PCM already,
// so its source needs no decoder stage. Units are sample frames.
//
// A chained file (several Vorbis streams one after another) reads through all
// its links; the reader's format queries describe the first link, and each
// block carries the format of the link it came from.
#include <cstdint>
#include <mutex>
#include <string>

#include "audio/flow/pumped_reader.h"
#include "audio/ogg/tremor_file.h"
#include "platform/services/file_stream.h"

namespace audio {

class FileReaderOgg : public PumpedReader {
public:
    // Frames one pull hands out at most.
    static constexpr int32_t kMaxPullFrames = 8192;

    explicit FileReaderOgg(const std::u16string& path);
    ~FileReaderOgg() override;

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
    // Declared after the file: it is cleared before the file closes.
    TremorFile vorbis_;
    TremorFile::Info info_;
    int32_t average_bitrate_ = 0;
    // A decode error or the end of the data came before the length the
    // library reported: nothing more can be produced until the next seek.
    bool ended_ = false;
};

}  // namespace audio
