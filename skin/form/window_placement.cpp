/*
 * Picks one axis's position and size from StartPosition; centring subtracts the minimum from the
 * area's length, so a work area at 0 of length 480 with minimum 200 starts the window at 140.
 */
#include "skin/form/window_placement.h"

#include <algorithm>

namespace skinner {

Span place_axis(const AxisPlacement& a) {
    switch (a.start_position) {
        case 0:
            return {a.skin_position, a.minimum};
        case 1:
            return {a.work.position + (a.work.length - a.minimum) / 2, a.minimum};
        case 2:
            return {a.reference.position + (a.reference.length - a.minimum) / 2, a.minimum};
        case 3:
            return {a.work.position, std::max(a.minimum, a.work.length)};
        case 4:
            return {a.work.position, a.minimum};
        case 5:
            return {a.work.position + a.work.length - a.minimum, a.minimum};
        default:
            return a.current;
    }
}

}  // namespace skinner
