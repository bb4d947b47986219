#pragma once
// Which scale a skin is drawn at on a screen: the design resolution, at scale
// 1 or 2, that leaves the least of the screen unused.
#include <cstdint>

#include "host/gfx/geometry.h"
#include "skin/file/skin_image.h"

namespace skinner {

struct ScaleChoice {
    bool found = false;
    std::int32_t scale = 1;
};

// A screen of (0, 0) counts as fitting without a search (found stays false).
// Ties keep the earlier candidate: scale 1 before 2, lower table index first.
ScaleChoice choose_scale(const SkinImage& image, host::Size screen);

}  // namespace skinner
