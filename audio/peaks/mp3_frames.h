#pragma once
// Mp3Frames: the frames of an MP3 file for the peak analysis, indexed as the
// MP3 reader indexes them (behind any ID3v2 tags), and a sequential reader of
// their bytes that a worker thread owns on its own.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/mp3/frame_index_mp3.h"
#include "platform/services/file_stream.h"

namespace audio {

class Mp3Frames {
public:
    // Indexes the file; false when it holds no MPEG audio stream.
    bool open(const std::u16string& path);
    // Takes the index an MP3 reader made of the file at `path` (a copy: the
    // reader may go), sparing a second scan; false when it holds no frame.
    bool adopt(const std::u16string& path, const FrameIndexMp3& index);
    const FrameIndexMp3& index() const { return index_; }
    const std::u16string& path() const { return path_; }
    // Samples of the song as the reader counts them (the encoder's delay and
    // padding left out), and the song sample at which frame `frame` starts.
    int64_t song_samples() const;
    int64_t song_sample_of(int64_t frame) const;

private:
    std::u16string path_;
    FrameIndexMp3 index_;
};

// Hands out indexed frames in order, each followed by at least the decoder's
// guard bytes (zeros behind the end of the file), read in large pieces.
class Mp3FrameCursor {
public:
    Mp3FrameCursor(const Mp3Frames& frames, int64_t first);
    // The next frame's bytes and their readable size (the frame, its guard and
    // perhaps more), or null at the end or when the file cannot be read.
    const uint8_t* next(uint32_t& size);
    // The index of the frame next() handed out last.
    int64_t frame() const { return frame_ - 1; }

private:
    const FrameIndexMp3& index_;
    platform::FileStream file_;
    uint32_t file_size_ = 0;
    int64_t frame_;
    std::vector<uint8_t> window_;
    uint32_t window_start_ = 0;
    uint32_t window_length_ = 0;  // file bytes in the window, guard zeros excluded
};

}  // namespace audio
