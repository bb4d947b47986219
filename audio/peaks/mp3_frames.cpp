/*
 * Indexes an MP3 file's frames behind its leading ID3v2 tags and hands them out in order through a
 * cursor that reads the file in large windows. Mp3Frames holds the path and the frame index,
 * either built from the file or adopted from a reader. Each Mp3FrameCursor opens its own stream on
 * that path, so every thread can read the same frames through its own cursor. A cursor reuses its
 * window while the next frame and its guard bytes lie inside it; otherwise it refills the window
 * starting at that frame and zeroes what lies behind the file data.
 */
#include "audio/peaks/mp3_frames.h"

#include <algorithm>
#include <cstring>

#include "audio/mp3/frame_header_mp3.h"
#include "audio/mp3/mad_decoder.h"

namespace audio {

namespace {

// Up to 256 KiB of file per refill; the vector also holds MadDecoder::kGuardBytes behind it for
// the zeroed guard.
constexpr uint32_t kWindowBytes = 256 * 1024;

// Where the audio starts: behind any ID3v2 tags at the front, the way the MP3
// reader skips them (a tag claiming more than the file is no tag).
uint32_t skip_id3v2(platform::FileStream& file, uint32_t file_size) {
    uint32_t at = 0;
    uint8_t h[10];
    // Tags may follow one another; the loop stops when fewer than 10 bytes remain or a read fails.
    while (file_size - at >= sizeof(h) && file.seek_to(at) &&
           file.read(h, sizeof(h)) == sizeof(h)) {
        if (h[0] != 'I' || h[1] != 'D' || h[2] != '3' || h[3] == 0xFF || h[4] == 0xFF ||
            ((h[6] | h[7] | h[8] | h[9]) & 0x80))
            break;
        // The size has 28 bits, seven per byte (the top bits were checked clear above): bytes 00
        // 00 02 01 give 2*128+1 = 257.
        const uint64_t size = (uint64_t{h[6]} << 21) | (h[7] << 14) | (h[8] << 7) | h[9];
        // The 10-byte header, the body and, when flag 0x10 of byte 5 is set, a 10-byte footer; the
        // sum is taken in 64 bits so it cannot wrap before the comparison with file_size.
        const uint64_t next = at + 10 + size + ((h[5] & 0x10) ? 10 : 0);
        if (next > file_size) break;
        at = static_cast<uint32_t>(next);
    }
    return at;
}

}  // namespace

bool Mp3Frames::open(const std::u16string& path) {
    path_ = path;
    platform::FileStream file(path, platform::FileStream::mode_read);
    if (!file.is_open()) return false;
    const uint32_t size = file.size();
    const uint32_t from = skip_id3v2(file, size);
    // The index starts at the first byte past the tags; an index without any frame counts as a
    // failure.
    return file.seek_to(from) && index_.build(file, from, size) && index_.frames() > 0;
}

bool Mp3Frames::adopt(const std::u16string& path, const FrameIndexMp3& index) {
    path_ = path;
    index_ = index;
    return index_.frames() > 0;
}

int64_t Mp3Frames::song_samples() const {
    return std::max<int64_t>(index_.samples() - index_.delay() - index_.padding(), 0);
}

int64_t Mp3Frames::song_sample_of(int64_t frame) const {
    // Frame 0 starts before the song by the encoder's delay, so early frames can give negative
    // song samples: with 1152 samples a frame and a delay of 529, frame 0 starts at -529 and frame
    // 1 at 623.
    return frame * index_.stream().samples - index_.delay();
}

Mp3FrameCursor::Mp3FrameCursor(const Mp3Frames& frames, int64_t first)
    : index_(frames.index()), file_(frames.path(), platform::FileStream::mode_read), frame_(first) {
    file_size_ = file_.size();
    // A small file needs no more room than its size.
    window_.resize(std::min(kWindowBytes, file_size_) + MadDecoder::kGuardBytes);
}

const uint8_t* Mp3FrameCursor::next(uint32_t& size) {
    // A negative first frame or running past the last frame ends the run with null.
    if (frame_ < 0 || frame_ >= index_.frames()) return nullptr;
    const uint32_t at = index_.offset(frame_);
    uint8_t head[4];
    // The frame's length from its header, read through the window when it is there.
    const bool inside =
        at >= window_start_ && uint64_t{at} + 4 <= uint64_t{window_start_} + window_length_;
    if (inside) {
        std::memcpy(head, window_.data() + (at - window_start_), 4);
    } else if (!file_.seek_to(at) || file_.read(head, 4) != 4) {
        return nullptr;
    }
    FrameHeaderMp3 h;
    if (!h.parse(head)) return nullptr;
    const uint64_t need = static_cast<uint64_t>(h.frame_length) + MadDecoder::kGuardBytes;
    const uint64_t window_end = uint64_t{window_start_} + window_length_;
    // The frame fits when it and its guard lie in the window, or when the window already reaches
    // the end of the file and the frame ends inside it: the guard there is the zeros written after
    // the data.
    const bool fits =
        at >= window_start_ &&
        (uint64_t{at} + need <= window_end ||
         (window_end == file_size_ && at + static_cast<uint64_t>(h.frame_length) <= window_end));
    if (!fits) {
        // A refill starts at this frame and reads as much as the window holds or the file still
        // has; a fill shorter than the whole frame gives null.
        const auto room = static_cast<uint32_t>(window_.size() - MadDecoder::kGuardBytes);
        const uint32_t ask = std::min<uint32_t>(room, file_size_ - std::min(at, file_size_));
        if (!file_.seek_to(at)) return nullptr;
        const uint32_t got = file_.read(window_.data(), ask);
        if (got != ask || got < static_cast<uint32_t>(h.frame_length)) return nullptr;
        window_start_ = at;
        window_length_ = got;
        // Zeros after the data serve as the guard and cover what an earlier, longer fill left
        // there.
        std::memset(window_.data() + got, 0, window_.size() - got);
    }
    ++frame_;
    const uint32_t offset = at - window_start_;
    // The size runs to the end of the guard zeros, so it counts this frame, any later frames in
    // the window and the guard: a frame 100 bytes into a 1000-byte fill gets 900 plus kGuardBytes.
    size = window_length_ + static_cast<uint32_t>(MadDecoder::kGuardBytes) - offset;
    return window_.data() + offset;
}

}  // namespace audio
