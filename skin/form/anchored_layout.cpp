/*
 * Turns skin anchor names into Anchor values and places a control on one axis from its design
 * position and length and from the container's design and laid-out lengths. Every case returns the
 * design span offset by origin when size equals design.
 */
#include "skin/form/anchored_layout.h"

namespace skinner {

Anchor anchor_from_text(std::u16string_view text) {
    if (text == u"BOTH_SIDE") return both_side;
    if (text == u"MAX_SIDE") return max_side;
    if (text == u"RATIO") return ratio;
    if (text == u"CENTER") return center;
    return min_side;
}

// Worked ratio case: origin 0, size 200, design 100, p 10, s 20 gives position 20 and length
// 200*30/100 - 20 = 40. Because the length is computed as the scaled far edge minus the scaled
// near edge, a control whose p equals another's p + s starts exactly where that one ends, whatever
// the truncation.
Span anchored_span(Anchor anchor, std::int32_t origin, std::int32_t size, std::int32_t design,
                   std::int32_t p, std::int32_t s) {
    // 64-bit products: a large screen times a large design position must not overflow.
    const std::int64_t n = size, d = design;
    switch (anchor) {
        case both_side: {
            const std::int64_t length = std::int64_t{s} + n - d;
            return {origin + p, static_cast<std::int32_t>(length < 0 ? 0 : length)};
        }
        case max_side:
            return {static_cast<std::int32_t>(origin + n + p - d), s};
        case ratio:
            if (d == 0) return {origin + p, s};
            return {static_cast<std::int32_t>(origin + n * p / d),
                    static_cast<std::int32_t>(n * (std::int64_t{s} + p) / d - n * p / d)};
        case center:
            if (d == 0) return {origin + p, s};
            // For center, size 200, design 100, p 40, s 20 gives 200*50/100 - 10 = 90 from origin.
            return {static_cast<std::int32_t>(n * (p + std::int64_t{s} / 2) / d + origin - s / 2),
                    s};
        case min_side:
        default:
            return {origin + p, s};
    }
}

}  // namespace skinner
