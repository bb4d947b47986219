#pragma once
// Raster operations of block transfers, by their classic numbers: the high
// word's low byte is the truth table over pattern, source and destination bits.
// There are no brushes here, so the pattern is black (all bits zero).
#include <cstdint>

#include "host/gfx/surface.h"

namespace host {

enum RasterOp : std::uint32_t {
    src_copy = 0x00CC0020,      // S
    src_paint = 0x00EE0086,     // S | D
    src_and = 0x008800C6,       // S & D
    src_invert = 0x00660046,    // S ^ D
    src_erase = 0x00440328,     // S & ~D
    not_src_copy = 0x00330008,  // ~S
    dst_invert = 0x00550009,    // ~D
    blackness = 0x00000042,
    whiteness = 0x00FF0062,
};

// Applies the operation to one pixel; the unused top byte stays zero.
inline Pixel apply_raster_op(std::uint32_t op, Pixel s, Pixel d) {
    switch (op) {
        case src_copy:
            return s;
        case src_paint:
            return s | d;
        case src_and:
            return s & d;
        case src_invert:
            return s ^ d;
        default:
            break;
    }
    // Generic: OR together the minterms the truth table selects (pattern = 0).
    const std::uint32_t table = (op >> 16) & 0xFF;
    Pixel out = 0;
    for (unsigned idx = 0; idx < 4; ++idx) {  // pattern bit 0: indices 0..3
        if ((table & (1u << idx)) == 0) continue;
        const Pixel sm = (idx & 2) ? s : ~s;
        const Pixel dm = (idx & 1) ? d : ~d;
        out |= sm & dm;
    }
    return out & 0x00FFFFFF;
}

}  // namespace host
