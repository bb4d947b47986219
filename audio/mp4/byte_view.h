#pragma once
// ByteView: a bounded big-endian cursor over bytes held in memory. Every read
// checks the bytes left first; a read past the end yields 0, leaves the cursor
// at the end and clears ok(), so a parser may read a whole record and check
// once. The bytes must outlive the view.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace audio {

class ByteView {
public:
    ByteView() = default;
    ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t size() const { return size_; }
    size_t position() const { return at_; }
    size_t remaining() const { return size_ - at_; }
    bool ok() const { return ok_; }
    const uint8_t* here() const { return data_ + at_; }

    uint8_t u8();
    uint16_t u16();
    uint32_t u24();
    uint32_t u32();
    uint64_t u64();
    // Four bytes as a type code such as "moov" (empty past the end).
    std::string_view fourcc();
    // Moves forward n bytes; false (and at the end) when fewer are left.
    bool skip(size_t n);
    // The next n bytes as a view of their own, consumed from this one; an
    // empty view with ok() false when fewer are left.
    ByteView take(size_t n);
    // True when the next four bytes are `code` (nothing is consumed).
    bool peek_is(std::string_view code) const;

private:
    bool need(size_t n);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace audio
