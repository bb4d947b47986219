#pragma once
// The anchored layout: where a control lands on one axis when its container,
// designed `design` pixels long, is laid out to `size` pixels at `origin`.
#include <cstdint>
#include <string_view>

namespace skinner {

enum Anchor : std::int32_t {
    min_side = 0,   // keeps its distance to the start
    both_side = 1,  // keeps both distances: grows with the container
    max_side = 2,   // keeps its distance to the end
    ratio = 3,      // position and size scale with the container
    center = 4,     // its centre scales with the container
};

// The anchor a skin text names, compared exactly; any other text is min_side.
Anchor anchor_from_text(std::u16string_view text);

struct Span {
    std::int32_t position = 0;
    std::int32_t length = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

// The control's design position p and design length s placed on the axis.
// Divisions truncate toward zero. Where the design length is 0, ratio and
// center fall back to min_side (there is nothing to scale by), and a
// both_side length that comes out negative is 0, so nothing is drawn.
Span anchored_span(Anchor anchor, std::int32_t origin, std::int32_t size, std::int32_t design,
                   std::int32_t p, std::int32_t s);

}  // namespace skinner
