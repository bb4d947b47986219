// Language and settings files come from anywhere: read_text and the key-value
// reader must take any bytes, and a saved dictionary must read back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/services/file_stream.h"
#include "platform/services/key_value_file.h"

namespace {

class MemoryStream : public platform::InputStream {
public:
    MemoryStream(const uint8_t* data, size_t size)
        : data_(data), size_(static_cast<uint32_t>(size)) {}
    uint32_t read(void* buffer, uint32_t n) override {
        n = std::min(n, size_ - at_);
        if (n) std::memcpy(buffer, data_ + at_, n);
        at_ += n;
        return n;
    }
    uint32_t skip(uint32_t n) override {
        n = std::min(n, size_ - at_);
        at_ += n;
        return n;
    }
    bool is_open() const override { return true; }
    uint32_t size() override { return size_; }
    bool seek_to(uint32_t offset) override { return offset <= size_ && ((at_ = offset), true); }
    uint32_t position() override { return at_; }

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    MemoryStream stream(data, size);
    const std::u16string text = platform::read_text(stream, 0x7FFFFFFF);
    const auto map = platform::KeyValueFile::parse(text);
    // What the settings writer produces from it reads back unchanged, unless a
    // value holds a line end or starts with white space (those cannot be written).
    std::u16string written;
    for (const auto& [key, value] : map) {
        if (value.find_first_of(u"\r\n") != std::u16string::npos) return 0;
        if (platform::KeyValueFile::parse(u"k " + value)[u"k"] != value) return 0;
        written += key + u" " + value + u"\n";
    }
    if (platform::KeyValueFile::parse(written) != map) std::abort();
    return 0;
}
