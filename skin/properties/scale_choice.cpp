/*
 * Tries every design resolution at scale 1 and 2 and keeps the fitting one with the lowest score
 * dx * h + dy. That score weighs unused width h times as much as unused height.
 */
#include "skin/properties/scale_choice.h"

namespace skinner {

ScaleChoice choose_scale(const SkinImage& image, host::Size screen) {
    ScaleChoice choice;
    if (screen.width == 0 && screen.height == 0) return choice;
    const std::int64_t w = screen.width;
    const std::int64_t h = screen.height;
    // A fitting design can reach this only at 0x0, which ties it and is never taken. On 480x640, a
    // 240x320 design scores 0 at scale 2.
    std::int64_t best = (w + 1) * h;
    for (std::int32_t scale = 1; scale <= 2; ++scale) {
        for (std::uint32_t i = 0; i < format::resolution_count; ++i) {
            const host::Point design = image.design_resolution(i);
            const std::int64_t dx = w - scale * std::int64_t{design.x};
            const std::int64_t dy = h - scale * std::int64_t{design.y};
            if (dx < 0 || dy < 0) continue;
            const std::int64_t score = dx * h + dy;
            if (score < best) {
                best = score;
                choice = {true, scale};
            }
        }
    }
    return choice;
}

}  // namespace skinner
