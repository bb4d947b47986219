#include "audio/mp3/frame_index_mp3.h"

#include <algorithm>
#include <cstring>

#include "audio/mp3/info_frame_mp3.h"
#include "platform/services/file_stream.h"

namespace audio {

// A sliding view of the file, refilled by one large read whenever the bytes
// asked for are not all in it.
class FrameIndexMp3::Window {
public:
    static constexpr uint32_t kChunk = 256 * 1024;

    Window(platform::InputStream& file, uint32_t file_size)
        : file_(file), size_(file_size), bytes_(kChunk) {}

    // `n` (at most kChunk) bytes at `at`, or null when the file ends first.
    const uint8_t* at(uint32_t at, uint32_t n) {
        if (uint64_t{at} + n > size_) return nullptr;
        if (at < start_ || uint64_t{at} + n > uint64_t{start_} + length_) {
            length_ = 0;
            if (!file_.seek_to(at)) return nullptr;
            start_ = at;
            length_ = file_.read(bytes_.data(), std::min(kChunk, size_ - at));
            if (length_ < n) return nullptr;
        }
        return bytes_.data() + (at - start_);
    }

private:
    platform::InputStream& file_;
    uint32_t size_;
    std::vector<uint8_t> bytes_;
    uint32_t start_ = 0;
    uint32_t length_ = 0;
};

namespace {

// What may follow the last frame of a file: ID3v1, APEv2, an appended ID3v2,
// Lyrics3.
bool is_trailing_tag(const uint8_t* bytes) {
    return std::memcmp(bytes, "TAG", 3) == 0 || std::memcmp(bytes, "APET", 4) == 0 ||
           std::memcmp(bytes, "ID3", 3) == 0 || std::memcmp(bytes, "LYRI", 4) == 0;
}

}  // namespace

int FrameIndexMp3::run_length(Window& bytes, uint32_t at, const FrameHeaderMp3& first) const {
    int count = 0;
    uint64_t p = at;
    while (count < kRunToAccept) {
        if (p == file_size_) return count >= 2 ? kRunToAccept : count;
        const uint8_t* b = bytes.at(static_cast<uint32_t>(p), 4);
        if (!b) return count;
        FrameHeaderMp3 h;
        if (!h.parse(b) || !h.same_stream(first))
            return count >= 2 && is_trailing_tag(b) ? kRunToAccept : count;
        ++count;
        p += static_cast<uint32_t>(h.frame_length);
        if (p > file_size_) return count - 1;  // the last frame is cut short
    }
    return count;
}

bool FrameIndexMp3::find_run(Window& bytes, uint32_t& at, FrameHeaderMp3& first) const {
    for (uint64_t p = at; p + 4 <= file_size_; ++p) {
        const uint8_t* b = bytes.at(static_cast<uint32_t>(p), 4);
        if (!b) return false;
        if (b[0] != 0xFF || !first.parse(b)) continue;
        if (run_length(bytes, static_cast<uint32_t>(p), first) >= kRunToAccept) {
            at = static_cast<uint32_t>(p);
            return true;
        }
    }
    return false;
}

void FrameIndexMp3::follow(Window& bytes, uint32_t at) {
    uint32_t p = at;
    for (;;) {
        const uint8_t* b = bytes.at(p, 4);
        if (!b) return;
        FrameHeaderMp3 h;
        if (h.parse(b) && h.same_stream(stream_)) {
            if (uint64_t{p} + h.frame_length > file_size_) return;  // cut short
            offsets_.push_back(p);
            audio_bytes_ += h.frame_length;
            p += static_cast<uint32_t>(h.frame_length);
            audio_end_ = p;
            continue;
        }
        // The chain broke: go on at the next run of this stream's frames.
        FrameHeaderMp3 next;
        uint32_t resume = p + 1;
        if (!find_run(bytes, resume, next) || !next.same_stream(stream_)) return;
        p = resume;
    }
}

bool FrameIndexMp3::build(platform::InputStream& file, uint32_t from, uint32_t file_size) {
    *this = FrameIndexMp3{};
    file_size_ = file_size;
    Window bytes(file, file_size);
    uint32_t first = from;
    FrameHeaderMp3 header;
    if (!find_run(bytes, first, header)) return false;
    stream_ = header;
    follow(bytes, first);
    // Frames are most of an audio file from its first frame on; a few runs
    // of look-alikes in a program or in data are not.
    if (offsets_.empty() || audio_bytes_ * 2 < int64_t{file_size} - first) {
        *this = FrameIndexMp3{};
        return false;
    }
    const uint32_t look = std::min<uint32_t>(
        {static_cast<uint32_t>(stream_.frame_length), 512, file_size - offsets_.front()});
    const uint8_t* b = bytes.at(offsets_.front(), look);
    InfoFrameMp3 info;
    if (b && info.parse(b, look)) {
        audio_bytes_ -= stream_.frame_length;
        offsets_.erase(offsets_.begin());
        const int64_t gap = int64_t{info.delay} + info.padding;
        if (info.frames >= 0 && std::llabs(info.frames - frames()) <= 1 && gap < samples()) {
            delay_ = info.delay;
            padding_ = info.padding;
            gapless_ = info.gapless;
        }
    }
    if (offsets_.empty()) {
        *this = FrameIndexMp3{};
        return false;
    }
    return true;
}

int64_t FrameIndexMp3::frame_at(int64_t byte) const {
    return std::lower_bound(offsets_.begin(), offsets_.end(), byte,
                            [](uint32_t offset, int64_t b) { return int64_t{offset} < b; }) -
           offsets_.begin();
}

}  // namespace audio
