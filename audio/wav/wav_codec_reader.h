#pragma once
// WavCodecReader: the WAV files beyond 8-bit and 16-bit stereo PCM (see
// WavCodecFormat for the codecs). Every sample is decoded to a float and goes
// through a PcmConverter, so the port hands out 16-bit PCM of one or two
// channels at an MP3 encoder rate, whatever the file holds: more channels are
// folded to stereo, other rates resampled. The format queries describe that
// output: channels(), sample_rate() and bits_per_sample() are the blocks'.
//
// Units are the file's own sample frames, so a seek lands on the very sample
// asked for (in IMA ADPCM too: the block is decoded and the frames before the
// target dropped). position() counts the frames whose output has been handed
// out; when resampling, that is the output frames at the file's rate, rounded
// down. The resampler holds some output back until the data ends; pull()
// decodes ahead for it, so a pull of n frames hands out n frames' worth of
// output and the end of the data flushes the rest.
#include <memory>
#include <string>
#include <vector>

#include "audio/wav/wav_codec_format.h"
#include "audio/wav/wav_reader.h"

namespace audio {

class PcmConverter;

class WavCodecReader : public WavReader {
public:
    explicit WavCodecReader(const std::u16string& path);
    ~WavCodecReader() override;

    // "PCM 24-bit", "Float 32-bit", "A-law", "mu-law", "IMA ADPCM" ...
    std::u16string format_name() const;
    const WavCodecFormat& codec_format() const;

    bool at_end() const override;
    int32_t channels() const override;
    int32_t bits_per_sample() const override { return 16; }
    int32_t sample_rate() const override;
    // Of the file's audio, from its rate and block size (the header's average
    // is not trusted).
    int32_t bitrate() const override;

    // Frames of the data chunk (for IMA ADPCM: whole blocks, no more than the
    // fact chunk counts when it counts any).
    int64_t length() const override;
    int64_t position() const override;
    // Clamps to 0 .. length(); forgets the converter's history.
    void seek(int64_t frames) override;
    // Whole frames at the file's rate.
    int64_t units_from_seconds(double seconds) const override;
    double seconds_from_units(int64_t frames) const override;
    // The output of at most n frames from the position; empty at the end. A
    // read that fails marks the reader as no longer open.
    Block pull(int32_t n) override;

protected:
    int32_t pull_count(int64_t remaining) const override;
    // The frames the last pull moved the position by.
    int64_t units_of(const Block&) const override { return last_covered_; }

private:
    int64_t position_locked() const;
    size_t pending_frames() const;
    // Decodes up to `frames` frames from read_frame_ through the converter
    // into pending_, flushing it when the data ends. False on a read failure.
    bool decode_more(int64_t frames);
    bool read_samples(int64_t frames);
    bool read_ima(int64_t frames);

    std::unique_ptr<PcmConverter> converter_;
    int32_t out_channels_ = 0;
    int32_t out_rate_ = 0;
    int64_t length_ = 0;
    int64_t file_offset_ = 0;  // where the file stands, to spare seeks
    int64_t seek_frame_ = 0;   // where the output since the last seek began
    int64_t read_frame_ = 0;   // the next frame to decode
    int64_t out_frames_ = 0;   // output frames handed out since the last seek
    bool drained_ = false;     // the data ended and the converter was flushed
    int64_t last_covered_ = 0;
    std::vector<int16_t> pending_;  // output not handed out yet, from pending_start_
    size_t pending_start_ = 0;
    std::vector<uint8_t> bytes_;
    std::vector<float> samples_;
    // IMA ADPCM: the last block decoded.
    int64_t ima_block_ = -1;
    std::vector<int16_t> ima_frames_;
};

}  // namespace audio
