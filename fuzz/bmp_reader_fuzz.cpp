// The direct BMP reader over arbitrary bytes: archive entries of a skin come
// from anyone who made the skin.
#include <cstddef>
#include <cstdint>

#include "skin/picture/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bmp = skinner::read_bmp({data, size});
    // Touch every pixel so that a wrong size shows up as a bad read.
    std::uint32_t sum = 0;
    for (std::int32_t y = 0; y < bmp.surface.height(); ++y)
        for (std::int32_t x = 0; x < bmp.surface.width(); ++x) sum += bmp.surface.at(x, y);
    return static_cast<int>(sum & 0);
}
