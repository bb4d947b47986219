#pragma once
// The program's icon for its desktop window: the application icon's artwork
// (app/desktop/tunelathe.svg), rendered at build time and carried in the
// binary. Pixels are ARGB, with the artwork's own alpha (0 outside its
// rounded tile).
#include <cstdint>
#include <vector>

namespace app {

struct AppIcon {
    int size = 0;
    std::vector<uint32_t> argb;  // size x size, rows top first
};

// The icon at size x size pixels (the artwork is rendered at 64; other sizes
// are averaged down or repeated up from it). An empty icon when the size is
// not positive or the embedded picture cannot be read.
AppIcon draw_app_icon(int size);
// Hands the display the icon for its window (host::set_window_icon).
void install_window_icon();

}  // namespace app
