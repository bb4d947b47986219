#include "audio/aac/adts_index.h"

#include <algorithm>

#include "audio/mp4/sample_table.h"
#include "platform/services/file_stream.h"

namespace audio {

namespace {

// The file seen through one large buffer that moves forward as the scan does.
class Window {
public:
    explicit Window(platform::InputStream& file) : file_(file), size_(file.size()) {}
    uint32_t file_size() const { return size_; }

    // n bytes at `at`, or null when fewer lie in the file.
    const uint8_t* at(uint32_t at, uint32_t n) {
        if (uint64_t{at} + n > size_) return nullptr;
        if (at < start_ || uint64_t{at} + n > uint64_t{start_} + length_) {
            const uint32_t want = std::max<uint32_t>(n, kReadBytes);
            buffer_.resize(want);
            if (!file_.seek_to(at)) return nullptr;
            start_ = at;
            length_ = file_.read(buffer_.data(), want);
            if (length_ < n) return nullptr;
        }
        return buffer_.data() + (at - start_);
    }

private:
    static constexpr uint32_t kReadBytes = 1 << 16;
    platform::InputStream& file_;
    uint32_t size_;
    std::vector<uint8_t> buffer_;
    uint32_t start_ = 0;
    uint32_t length_ = 0;
};

bool header_at(Window& w, uint32_t at, AdtsHeader& h) {
    const uint8_t* b = w.at(at, 7);
    return b && parse_adts_header(b, 7, h) && uint64_t{at} + h.frame_bytes <= w.file_size();
}

// Whether a frame of the stream starts at `at` and leads to another one (or
// exactly to the end of the file).
bool chained_at(Window& w, uint32_t at, const AdtsHeader& stream, AdtsHeader& h) {
    if (!header_at(w, at, h) || !h.same_stream(stream)) return false;
    const uint32_t next = at + static_cast<uint32_t>(h.frame_bytes);
    AdtsHeader after;
    return next == w.file_size() || (header_at(w, next, after) && after.same_stream(stream));
}

// The first byte behind the ID3v2 tags at the start of the file.
uint32_t skip_id3v2(Window& w) {
    uint32_t at = 0;
    for (int tags = 0; tags < 16; ++tags) {
        const uint8_t* b = w.at(at, 10);
        if (!b || b[0] != 'I' || b[1] != 'D' || b[2] != '3' || b[3] == 0xFF || b[4] == 0xFF) break;
        if ((b[6] | b[7] | b[8] | b[9]) & 0x80) break;
        const uint32_t size = uint32_t{b[6]} << 21 | uint32_t{b[7]} << 14 | b[8] << 7 | b[9];
        const uint32_t footer = (b[5] & 0x10) ? 10 : 0;
        if (uint64_t{at} + 10 + size + footer > w.file_size()) break;
        at += 10 + size + footer;
    }
    return at;
}

}  // namespace

bool AdtsIndex::build(platform::InputStream& file) {
    frames_.clear();
    audio_bytes_ = 0;
    Window w(file);
    uint32_t at = skip_id3v2(w);
    AdtsHeader first;
    if (!header_at(w, at, first) || !chained_at(w, at, first, first) ||
        at + static_cast<uint32_t>(first.frame_bytes) == w.file_size())
        return false;
    stream_ = first;
    while (frames_.size() < kMaxAccessUnits) {
        AdtsHeader h;
        if (!header_at(w, at, h) || !h.same_stream(stream_)) {
            // Resume at the next two chained frames of the stream, if any.
            uint32_t next = at + 1;
            while (next < w.file_size() && !chained_at(w, next, stream_, h)) ++next;
            if (next >= w.file_size()) break;
            at = next;
        }
        frames_.push_back({at, static_cast<uint32_t>(h.frame_bytes)});
        audio_bytes_ += h.frame_bytes;
        at += static_cast<uint32_t>(h.frame_bytes);
        if (at >= w.file_size()) break;
    }
    return true;
}

}  // namespace audio
