#pragma once
// FileReaderMP3: finds the MPEG audio frames of a file and hands them on one
// frame per block (a copy of the 2000 file bytes that start with the frame,
// the frame length in the block's channels field). Units are file bytes.
//
// A file is accepted when two consecutive frames agree in version, layer,
// sample rate, samples per frame and channels; that first header identifies
// the stream, and later frames must match it. ID3v2 tags at the start are
// skipped as a whole, so pictures inside them are never mistaken for audio,
// and playing from the file's start begins at that first frame.
#include <cstdint>
#include <mutex>
#include <string>

#include "audio/flow/audio_reader.h"
#include "audio/flow/data_flow.h"
#include "audio/mp3/frame_header_mp3.h"
#include "platform/file_stream.h"

class FileReaderMP3 : public OutputPort, public AudioReader {
public:
    static constexpr int32_t kBufferSize = 10000;
    static constexpr int32_t kFrameBlockSize = 2000;

    explicit FileReaderMP3(const std::u16string& path);
    ~FileReaderMP3() override;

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
    bool pump_seconds(double seconds) override;
    bool pump(int64_t units) override;

    // The count is ignored: one frame per block.
    Block pull(int32_t n) override;

    // The header that identifies the stream (all zero for an empty file).
    FrameHeaderMP3 stream() const;

private:
    bool read_more();
    bool find_header(FrameHeaderMP3& header);
    bool next_frame();
    bool at_end_locked() const;
    int64_t position_locked() const;
    void seek_locked(int64_t units);
    void find_stream();
    void measure_bitrate();
    uint32_t skip_id3v2();

    mutable std::recursive_mutex lock_;
    FileStream file_;
    uint32_t file_size_ = 0;
    uint32_t file_pos_ = 0;
    uint32_t audio_start_ = 0;  // the first frame; tags and junk before it are skipped
    uint8_t buffer_[kBufferSize];
    int32_t buffered_ = 0;
    int32_t scan_ = 0;
    bool valid_ = false;
    FrameHeaderMP3 stream_;
    int32_t bitrate_kbps_ = 0;
};
