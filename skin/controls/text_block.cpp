/*
 * Paints a label's laid-out lines. paint_text_block chooses between drawing one aligned line into
 * the margin box and a stacked paint. The stacked paint measures every line, finds the first
 * line's y from the vertical alignment, clips to the rectangle and draws line by line.
 * text_block_width and text_block_extent hold the margin arithmetic shared by layout and painting.
 */
#include "skin/controls/text_block.h"

#include <algorithm>

namespace skinner {
namespace {

constexpr std::u16string_view kEllipsis = u"\u2026";

void draw_line(host::DeviceContext& dc, const Font& font, const Color& colour,
               std::u16string_view line, const host::Rect& box, int horizontal, int vertical,
               bool ellipsis) {
    if (ellipsis) {
        font.draw_text_ellipsis(dc, colour, line, box.position(), box.size(), horizontal, vertical);
    } else {
        font.draw_text(dc, colour, line, box.position(), box.size(), horizontal, vertical);
    }
}

void paint_one_line(host::DeviceContext& dc, const Font& font, const Color& colour,
                    std::u16string_view line, const host::Rect& r, const TextBlockStyle& s) {
    host::Rect box(r.x + s.border_min.x, r.y + s.border_min.y, text_block_width(r.width, s),
                   r.height - s.border_min.y - s.border_max.y);
    // A centred line gains the smaller margin on each side. With margins 4 and 10, m is 4: the box
    // starts at the top edge and is r.height - 6 tall.
    if (s.vertical == 1) {
        const std::int32_t m = std::min(s.border_min.y, s.border_max.y);
        box.y -= m;
        box.height += 2 * m;
    }
    draw_line(dc, font, colour, line, box, s.horizontal, s.vertical, s.ellipsis);
}

std::int32_t first_line_y(std::int32_t total, const host::Rect& r, const TextBlockStyle& s) {
    switch (s.vertical) {
        case 0:
            // Top alignment starts at the top margin.
            return s.border_min.y;
        case 2:
            // When the lines are taller than the room, this can land above the top margin or go
            // negative, and the clip then cuts the top off.
            return r.height - s.border_max.y - total;
        default:
            // The lines start half the leftover room below the top margin: height 100, margins 10
            // and 10, total 40 gives 10 + 20 = 30. When the lines do not fit, max keeps them at
            // the top margin.
            return s.border_min.y +
                   std::max(0, (r.height - s.border_min.y - s.border_max.y - total) / 2);
    }
}

void paint_stacked(host::DeviceContext& dc, const Font& font, const Color& colour,
                   const std::vector<std::u16string>& lines, const host::Rect& r,
                   const TextBlockStyle& s) {
    std::vector<std::int32_t> heights;
    std::int32_t total = 0;
    // emplace_back returns the new element, so each height is stored and added to the total in one
    // step.
    for (const auto& line : lines) total += heights.emplace_back(font.measure_text(line).height);
    // The clip is saved and restored around the paint so the intersection does not reach later
    // drawing.
    const auto saved = dc.save();
    dc.intersect_clip(r);
    const std::int32_t width = text_block_width(r.width, s);
    std::int32_t y = first_line_y(total, r, s);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const host::Rect box(r.x + s.border_min.x, r.y + y, width, heights[i]);
        // The check ignores the bottom margin: a line may reach into it as long as it ends inside
        // the rectangle.
        if (y + heights[i] > r.height) {
            if (s.ellipsis)
                font.draw_text(dc, colour, kEllipsis, box.position(), box.size(), s.horizontal, 0);
            break;
        }
        // Each stacked line is top-aligned in its own box, whose height is the line's measured
        // height.
        draw_line(dc, font, colour, lines[i], box, s.horizontal, 0, s.ellipsis);
        y += heights[i];
    }
    dc.restore(saved);
}

}  // namespace

std::int32_t text_block_width(std::int32_t rect_width, const TextBlockStyle& style) {
    return rect_width - style.border_min.x - style.border_max.x;
}

host::Size text_block_extent(const std::vector<std::u16string>& lines, const Font& font,
                             const TextBlockStyle& style) {
    host::Size extent;
    for (const auto& line : lines) {
        const host::Size s = font.measure_text(line);
        extent.width = std::max(extent.width, s.width);
        extent.height += s.height;
    }
    extent.width += style.border_min.x + style.border_max.x;
    extent.height += style.border_min.y + style.border_max.y;
    return extent;
}

void paint_text_block(host::DeviceContext& dc, const Font& font, const Color& colour,
                      const std::vector<std::u16string>& lines, const host::Rect& rect,
                      const TextBlockStyle& style) {
    // An empty line list takes the stacked path and draws nothing.
    if (lines.size() == 1) {
        paint_one_line(dc, font, colour, lines.front(), rect, style);
    } else {
        paint_stacked(dc, font, colour, lines, rect, style);
    }
}

}  // namespace skinner
