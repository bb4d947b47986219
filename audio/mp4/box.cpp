/*
 * Walks ISO base media boxes inside a parent view. next_box() reads one header, resolves the
 * 64-bit and run-to-end size forms, and hands back the body as a view of its own. find_box()
 * repeats this until it meets the wanted type.
 */
#include "audio/mp4/box.h"

namespace audio {

bool next_box(ByteView& parent, Box& box) {
    if (parent.remaining() < 8) return false;
    const size_t start = parent.position();
    uint64_t size = parent.u32();
    box.type = parent.u32();
    if (size == 1) {
        size = parent.u64();
    } else if (size == 0) {
        // Size 0 counts the header bytes already read plus everything left in the parent.
        size = parent.remaining() + (parent.position() - start);
    }
    const uint64_t header = parent.position() - start;
    if (!parent.ok() || size < header || size - header > parent.remaining()) {
        parent.skip(parent.remaining() + 1);  // clears ok(): the parent is broken here
        return false;
    }
    box.body = parent.take(static_cast<size_t>(size - header));
    return true;
}

ByteView find_box(ByteView parent, uint32_t type) {
    for (Box box; next_box(parent, box);) {
        if (box.type == type) return box.body;
    }
    ByteView none;
    // Skipping on an empty view fails, which clears ok() to signal that nothing was found.
    none.skip(1);
    return none;
}

}  // namespace audio
