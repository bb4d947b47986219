#pragma once
// The program's icon for the desktop window, drawn in code until the artwork
// arrives: a rounded tile with a note over a waveform. Pixels are ARGB, with
// alpha 0 outside the tile.
#include <cstdint>
#include <vector>

namespace host::detail {

struct AppIcon {
    int size = 0;
    std::vector<uint32_t> argb;  // size x size, rows top first
};

AppIcon draw_app_icon(int size);

}  // namespace host::detail
