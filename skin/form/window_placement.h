#pragma once
// Where a form's window goes on one axis, by its StartPosition value:
//   0 the skin's "Position", at the minimum size;  1 centred in the work area;
//   2 centred on the reference area (the owner's window, else the work area);
//   3 at the work area's start, at least as large as the work area;
//   4 at the work area's start;  5 at the work area's end;  6 not placed.
// 1, 2, 4 and 5 take the minimum size; any other value keeps position and size.
#include <cstdint>

#include "skin/form/anchored_layout.h"

namespace skinner {

struct AxisPlacement {
    std::int32_t start_position = 0;  // StartPositionX or StartPositionY
    Span current;                     // the window's position and size so far
    std::int32_t minimum = 0;         // the form's minimum size
    std::int32_t skin_position = 0;   // the form's "Position" (scaled)
    Span work;                        // the work area
    Span reference;                   // the reference area
};

Span place_axis(const AxisPlacement& a);

}  // namespace skinner
