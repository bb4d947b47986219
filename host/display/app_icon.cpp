#include "host/display/app_icon.h"

#include <algorithm>
#include <cmath>

namespace host::detail {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// Inside a square of side n with corners rounded by radius r.
bool in_rounded_square(double x, double y, double n, double r) {
    const double cx = std::clamp(x, r, n - r), cy = std::clamp(y, r, n - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

}  // namespace

AppIcon draw_app_icon(int size) {
    AppIcon icon;
    icon.size = size;
    icon.argb.assign(static_cast<size_t>(size) * size, 0);
    const double n = size, u = n / 32.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            if (!in_rounded_square(px, py, n, 6 * u)) continue;
            // A blue tile, lighter at the top.
            uint32_t c = kOpaque | (0x20 + y * 0x30 / size) << 16 | (0x50 + y * 0x40 / size) << 8 |
                         (0xC0 - y * 0x30 / size);
            // A sine wave across the lower half.
            const double wave = 22 * u + 4 * u * std::sin(px / n * 4 * M_PI);
            if (std::abs(py - wave) < 1.2 * u) c = kOpaque | 0x8FD8FF;
            // A note: head and stem.
            const double hx = px - 13 * u, hy = py - 15 * u;
            const bool head = hx * hx / (16 * u * u) + hy * hy / (9 * u * u) <= 1.0;
            const bool stem = px >= 16 * u && px < 18 * u && py >= 5 * u && py <= 15 * u;
            const bool flag = py >= 5 * u && py < 7.5 * u && px >= 16 * u && px < 23 * u;
            if (head || stem || flag) c = kOpaque | 0xFFFFFF;
            icon.argb[static_cast<size_t>(y) * size + x] = c;
        }
    }
    return icon;
}

}  // namespace host::detail
