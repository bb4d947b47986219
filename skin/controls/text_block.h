#pragma once
// Painting laid-out lines into a label's rectangle: margins, both alignments,
// clipping to the rectangle and the "…" that marks text cut off.
#include <cstdint>
#include <string>
#include <vector>

#include "host/gfx/device_context.h"
#include "skin/picture/color.h"
#include "skin/picture/font.h"

namespace skinner {

struct TextBlockStyle {
    host::Point border_min;  // left and top margins
    host::Point border_max;  // right and bottom margins
    int horizontal = 1;      // 0 left, 1 centre, 2 right
    int vertical = 1;        // 0 top, 1 centre, 2 bottom
    bool ellipsis = false;   // shorten lines that do not fit and mark the cut
};

// The room a line gets: the rectangle's width less both horizontal margins.
std::int32_t text_block_width(std::int32_t rect_width, const TextBlockStyle& style);

// The widest line and the sum of line heights, each with the margins added.
host::Size text_block_extent(const std::vector<std::u16string>& lines, const Font& font,
                             const TextBlockStyle& style);

// Draws the lines in `rect`. A single line is aligned in the rectangle less
// its margins (a vertically centred one may use the smaller vertical margin
// on both sides); several lines are stacked from the alignment's edge, clipped
// to the rectangle, and drawing stops at the first line that does not fit
// (with "…" in its place when shortening is on).
void paint_text_block(host::DeviceContext& dc, const Font& font, const Color& colour,
                      const std::vector<std::u16string>& lines, const host::Rect& rect,
                      const TextBlockStyle& style);

}  // namespace skinner
