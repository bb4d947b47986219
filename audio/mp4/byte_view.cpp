/*
 * Implements ByteView's readers. Each one first asks need() whether enough bytes remain. On a
 * shortfall need() moves the cursor to the end and clears ok(), so every later read also fails and
 * yields 0. Multi-byte values are assembled most significant byte first.
 */
#include "audio/mp4/byte_view.h"

#include <cstring>

namespace audio {

bool ByteView::need(size_t n) {
    if (n <= remaining()) return true;
    at_ = size_;
    ok_ = false;
    return false;
}

uint8_t ByteView::u8() {
    if (!need(1)) return 0;
    return data_[at_++];
}

uint16_t ByteView::u16() {
    if (!need(2)) return 0;
    const uint8_t* p = data_ + at_;
    at_ += 2;
    // Bytes 01 02 give 0x0102.
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t ByteView::u24() {
    if (!need(3)) return 0;
    const uint8_t* p = data_ + at_;
    at_ += 3;
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

uint32_t ByteView::u32() {
    if (!need(4)) return 0;
    const uint8_t* p = data_ + at_;
    at_ += 4;
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint64_t ByteView::u64() {
    if (!need(8)) return 0;
    // need(8) has already checked both halves, so neither u32 read can fail. The high word is
    // stored first because the operand order of | is unspecified.
    const uint64_t high = u32();
    return high << 32 | u32();
}

std::string_view ByteView::fourcc() {
    if (!need(4)) return {};
    const char* p = reinterpret_cast<const char*>(data_ + at_);
    at_ += 4;
    return {p, 4};
}

bool ByteView::skip(size_t n) {
    if (!need(n)) return false;
    at_ += n;
    return true;
}

ByteView ByteView::take(size_t n) {
    ByteView part;
    if (!need(n)) {
        part.ok_ = false;
        return part;
    }
    part = ByteView(data_ + at_, n);
    at_ += n;
    return part;
}

bool ByteView::peek_is(std::string_view code) const {
    // Nothing is consumed; false when fewer bytes remain than `code` holds.
    return code.size() <= remaining() && std::memcmp(data_ + at_, code.data(), code.size()) == 0;
}

}  // namespace audio
