#pragma once
// FileReaderMp3: hands on the MPEG audio frames of a file one frame per block
// (a copy of at least 2000 file bytes that start with the frame, the frame
// length in the block's channels field). Units are file bytes.
//
// Opening indexes every frame (FrameIndexMp3): the file is accepted only on a
// run of consistent frames behind any ID3v2 tags, and the index makes times
// exact for every kind of file, constant or variable bitrate: the duration,
// the position in seconds and a seek to a time land on the very frame that
// holds that second. The unit conversions (units_from_seconds,
// seconds_from_units) serve spans such as the 0.1 s nudges and use the true
// average bitrate of the audio frames, in whole kbit/s.
#include <cstdint>
#include <mutex>
#include <string>

#include "audio/flow/pumped_reader.h"
#include "audio/mp3/frame_header_mp3.h"
#include "audio/mp3/frame_index_mp3.h"
#include "platform/services/file_stream.h"

namespace audio {

// How to decode the span [start, end) of file bytes (where seeks land) to the
// exact sample: seek to `seek_to`, decode what lies before `warm_up_end` only
// to fill the decoder's state (the bit reservoir, the overlap and the
// synthesis history), drop the first `drop` samples of what follows and keep
// `samples`; once the position reaches `pump_end` the frames that hold them
// have all been handed out. Both ends lie one byte into a frame, so a pump of
// one frame at a time stops right behind it even where junk follows.
// `first_sample` is where the span starts in the audio (second 0 is sample 0).
struct ExactSpanMp3 {
    int64_t seek_to = 0;
    int64_t warm_up_end = 0;
    int64_t drop = 0;
    int64_t samples = 0;
    int64_t pump_end = 0;
    int64_t first_sample = 0;
};

class FileReaderMp3 : public PumpedReader {
public:
    static constexpr int32_t kFrameBlockSize = 2000;

    explicit FileReaderMp3(const std::u16string& path);
    ~FileReaderMp3() override;

    bool is_open() const override;
    // True once no frame starts at or behind the position.
    bool at_end() const override;
    int32_t channels() const override;
    int32_t bits_per_sample() const override { return 16; }
    int32_t sample_rate() const override;
    int32_t bitrate() const override;
    int64_t units_from_seconds(double seconds) const override;
    double seconds_from_units(int64_t units) const override;
    // Exact, from the frame index.
    double duration_seconds() const override;
    double position_seconds() const override;
    // To the start of the frame nearest to `seconds`.
    void seek_seconds(double seconds) override;
    // The file size.
    int64_t length() const override;
    int64_t position() const override;
    // Kept within 0 .. file size; the next pull hands out the first frame that
    // starts at or behind it.
    void seek(int64_t units) override;

    // The count is ignored: one frame per block.
    Block pull(int32_t n) override;

    // The header that identifies the stream.
    FrameHeaderMp3 stream() const;

    // The span between two positions a seek landed on (end may be the file
    // size). A stream whose encoder told its delay (a LAME extension) starts
    // where decoders that honour it start: the delay plus the decoder's own
    // 529 samples into the decode; any other stream at the decode's start.
    ExactSpanMp3 exact_span(int64_t start, int64_t end) const;

    // The frame index made on opening, for a reader of its own (the peaks).
    // Never changed after the constructor, so read without the lock.
    const FrameIndexMp3& frame_index() const { return index_; }

protected:
    int32_t pull_count(int64_t) const override { return 1; }
    int64_t units_of(const Block& block) const override { return block.channels; }

private:
    uint32_t skip_id3v2();
    // The sample of the audio at which frame `frame` starts.
    int64_t sample_of_frame(int64_t frame) const;
    // The time in the audio at which frame `frame` starts.
    double seconds_of_frame(int64_t frame) const;
    // `n` file bytes at `at`, through the read window; null (and the reader
    // no longer open) when the file cannot give them.
    const uint8_t* bytes_at(uint32_t at, uint32_t n);

    static constexpr uint32_t kWindowSize = 64 * 1024;

    mutable std::recursive_mutex lock_;
    platform::FileStream file_;
    uint32_t file_size_ = 0;
    int64_t position_ = 0;
    bool valid_ = false;
    FrameIndexMp3 index_;
    int32_t bitrate_kbps_ = 0;
    // File bytes [window_start_, window_start_ + window_length_), read ahead
    // in one piece so that handing out a frame rarely costs a system call.
    std::vector<uint8_t> window_;
    uint32_t window_start_ = 0;
    uint32_t window_length_ = 0;
};

}  // namespace audio
