#pragma once
// Box: one box of an MP4 (ISO base media) file held in memory, its type and
// body. A box header is a 32-bit size and a type; size 1 means a 64-bit size
// follows, size 0 means the box runs to the end of its parent.
#include <cstdint>

#include "audio/mp4/byte_view.h"

namespace audio {

// A box type as the number its four characters spell, big-endian.
constexpr uint32_t box_type(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

struct Box {
    uint32_t type = 0;
    ByteView body;
};

// Takes the next box out of `parent`. False at the parent's end (fewer than
// eight bytes left: writers pad containers with a zero word), and false with
// parent.ok() cleared when the box's size is smaller than its header or
// reaches past the parent.
bool next_box(ByteView& parent, Box& box);

// The first child of `parent` of the given type: its body, or an empty view
// with ok() cleared when there is none (or the children are malformed before
// it).
ByteView find_box(ByteView parent, uint32_t type);

}  // namespace audio
