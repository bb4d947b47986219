// The MP4 box reader on arbitrary bytes: the top-level walk, the movie box
// down to the sample table, and every access unit it places, which must lie
// inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "audio/mp4/mp4_file.h"
#include "platform/services/file_stream.h"

namespace {

class MemoryStream : public platform::InputStream {
public:
    MemoryStream(const uint8_t* data, size_t size)
        : data_(data), size_(static_cast<uint32_t>(size)) {}
    uint32_t read(void* buffer, uint32_t n) override {
        const uint32_t got = n < size_ - at_ ? n : size_ - at_;
        if (got) std::memcpy(buffer, data_ + at_, got);
        at_ += got;
        return got;
    }
    uint32_t skip(uint32_t n) override {
        const uint32_t moved = n < size_ - at_ ? n : size_ - at_;
        at_ += moved;
        return moved;
    }
    bool is_open() const override { return true; }
    uint32_t size() override { return size_; }
    bool seek_to(uint32_t offset) override {
        if (offset > size_) return false;
        at_ = offset;
        return true;
    }
    uint32_t position() override { return at_; }

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryStream stream(data, size);
    const audio::Mp4Result r = audio::read_mp4_file(stream);
    if (r.failure != audio::OpenFailure::none) return 0;
    for (const audio::AccessUnit& unit : r.track.samples) {
        if (uint64_t{unit.offset} + unit.size > size) std::abort();
    }
    return 0;
}
