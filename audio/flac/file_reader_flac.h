#pragma once
// FileReaderFlac: FLAC, native or in Ogg, through libFLAC. Its blocks are
// 16-bit PCM already, so its source needs no decoder stage. Units are sample
// frames of the output.
//
// A file of 16 bits or less, mono or stereo, at a rate the encoder takes is
// delivered exactly as stored (fewer bits are scaled up to 16). Anything else
// goes through a PcmConverter: more channels are folded to stereo, deeper
// samples rounded to 16 bits, other rates resampled; units are then frames at
// the converter's rate, and a seek resets the converter at the source frame
// nearest the requested one.
//
// The length is STREAMINFO's sample count; when that is unknown, the last Ogg
// page's granule position, or else a count of the frames. Frames past the
// length are not delivered. A frame whose channel count or rate differs from
// STREAMINFO's ends the data (the chain downstream takes one format).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/flac/flac_decoder.h"
#include "audio/flow/pumped_reader.h"
#include "platform/services/file_stream.h"

namespace audio {

class PcmConverter;

class FileReaderFlac : public PumpedReader {
public:
    // Frames one pull hands out at most.
    static constexpr int32_t kMaxPullFrames = 8192;

    explicit FileReaderFlac(const std::u16string& path);
    ~FileReaderFlac() override;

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

    // Whether the samples pass through a PcmConverter (false: as stored).
    bool converts() const;

protected:
    int32_t pull_count(int64_t remaining) const override;
    int64_t units_of(const Block& block) const override { return frames(block); }

private:
    OpenFailure open_file(const std::u16string& path);
    int64_t find_length(bool ogg, uint32_t serial);
    // Decodes until output is ready or the data has ended.
    void fill();
    void append(const FlacDecoder::Frame& frame);
    int64_t ready_frames() const;

    mutable std::recursive_mutex lock_;
    platform::FileStream file_;
    // Declared after the file: it is deleted before the file closes.
    FlacDecoder flac_;
    FlacDecoder::Info info_;
    OpenFailure failure_ = OpenFailure::not_audio;
    std::unique_ptr<PcmConverter> converter_;
    int32_t out_channels_ = 0;
    int32_t out_rate_ = 0;
    int32_t bitrate_ = 0;
    int64_t length_ = 0;
    int64_t position_ = 0;
    // Output made but not yet handed out, from ready_at_ on.
    std::vector<int16_t> ready_;
    size_t ready_at_ = 0;
    std::vector<float> floats_;
    // The decoder has given its last frame (and the converter its tail).
    bool drained_ = false;
};

}  // namespace audio
