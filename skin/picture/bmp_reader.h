#pragma once
// The direct BMP reader for pictures stored in a skin archive: uncompressed
// BMPs of 1, 4, 8, 16, 24 and 32 bits per pixel (16 and 32 also with channel
// masks), bottom-up or top-down. Everything is checked against the bytes
// given; anything else (run-length data, a truncated file, a side beyond
// 10,000 pixels) gives an empty surface.
#include <cstdint>
#include <span>

#include "host/gfx/surface.h"

namespace skinner {

struct BmpPixels {
    host::Surface surface;
    // Bytes of pixel data read: rows x the 4-byte-aligned row size.
    std::uint32_t byte_count = 0;
};

BmpPixels read_bmp(std::span<const std::uint8_t> file);

}  // namespace skinner
