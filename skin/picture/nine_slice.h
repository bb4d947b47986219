#pragma once
// Nine-slice drawing: a source region cut by two inner corners into four
// corners (copied 1:1), four edges and a middle (stretched or tiled onto the
// destination). A piece whose source is one pixel of the artwork (scale x
// scale pixels) is filled with that pixel's colour instead.
#include <array>
#include <cstdint>

#include "host/gfx/device_context.h"

namespace skinner {

struct NineSlice {
    // Source top-left, inner top-left, inner bottom-right, source
    // bottom-right (exclusive), in bitmap pixels.
    std::array<host::Point, 4> corners{};
    bool stretch = false;
    std::int32_t scale = 1;  // bitmap pixels per artwork pixel
};

// The pixels to put: a colour bitmap, and a one-bit mask (white = opaque) or
// none. With a mask, pixels go through OR with the mask, then AND with the colour.
struct SliceSource {
    const host::Surface* color = nullptr;
    const host::Surface* mask = nullptr;
};

// Shrinks two borders that do not fit into `length` together: the excess is
// taken half from each, the odd pixel from the second; neither goes below 0.
void fit_borders(std::int32_t& first, std::int32_t& second, std::int32_t length);

void draw_nine_slice(host::DeviceContext& dc, const SliceSource& source, const NineSlice& slice,
                     const host::Rect& destination);

}  // namespace skinner
