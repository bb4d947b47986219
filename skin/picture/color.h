#pragma once
// A skin colour: four bytes as stored in the skin, bytes 0, 1 and 2 being red,
// green and blue; the fourth is kept as stored and not drawn with.
#include <array>
#include <cstdint>

#include "host/gfx/surface.h"

namespace skinner {

using Color = std::array<std::uint8_t, 4>;

inline host::Pixel to_pixel(const Color& c) {
    return host::rgb(c[0], c[1], c[2]);
}

}  // namespace skinner
