/*
 * Draws one picture region into a destination as nine pieces. draw_nine_slice fits the border
 * sizes to the destination and copies the four corners 1:1 through put. It hands each edge and the
 * middle to piece, which fills, stretches or tiles them. put chooses between a plain copy and the
 * two-pass mask-then-colour combination. Every piece goes through the device context's clip, and
 * tiling skips tiles that lie wholly outside it.
 */
#include "skin/picture/nine_slice.h"

#include <algorithm>

namespace skinner {
namespace {

using host::Rect;

void put(host::DeviceContext& dc, const SliceSource& src, const Rect& d, const Rect& s) {
    // Both passes use the same rectangles, and their order follows the rule given for SliceSource.
    if (src.mask != nullptr) {
        dc.stretch_blt(d, *src.mask, s, host::src_paint);
        dc.stretch_blt(d, *src.color, s, host::src_and);
    } else {
        dc.stretch_blt(d, *src.color, s, host::src_copy);
    }
}

// The colour of one artwork pixel over the whole piece; nothing where the
// mask makes that pixel transparent.
void fill(host::DeviceContext& dc, const SliceSource& src, const Rect& d, host::Point at) {
    // A source point outside the colour bitmap, or outside a mask that is present, draws nothing.
    // Only the low 24 bits of the mask are tested, so black is transparent whatever the top byte
    // holds.
    if (!src.color->bounds().contains(at)) return;
    if (src.mask != nullptr &&
        (!src.mask->bounds().contains(at) || (src.mask->at(at.x, at.y) & 0xFFFFFF) == 0)) {
        return;
    }
    dc.fill_rect(d, src.color->at(at.x, at.y));
}

void piece(host::DeviceContext& dc, const SliceSource& src, const NineSlice& slice, const Rect& d,
           const Rect& s) {
    if (d.empty() || s.empty()) return;
    // At scale 2, for example, a 2x2 source is one artwork pixel, so it becomes a solid fill
    // instead of a stretched copy.
    if (s.width == slice.scale && s.height == slice.scale) {
        fill(dc, src, d, s.position());
    } else if (slice.stretch) {
        put(dc, src, d, s);
    } else {
        const Rect visible = d.intersect(dc.clip());
        // Tiles start at the destination's top-left and repeat every source width and height.
        // Tiles wholly outside the visible rectangle are skipped without drawing.
        for (std::int32_t y = d.y; y < d.bottom(); y += s.height) {
            if (y + s.height <= visible.y || y >= visible.bottom()) continue;
            for (std::int32_t x = d.x; x < d.right(); x += s.width) {
                if (x + s.width <= visible.x || x >= visible.right()) continue;
                // The last tile in each direction is cut to what remains and taken from the
                // source's left or top. A 10-wide piece tiled from a 4-wide source draws 4, 4,
                // then 2 pixels.
                const std::int32_t w = std::min(s.width, d.right() - x);
                const std::int32_t h = std::min(s.height, d.bottom() - y);
                put(dc, src, {x, y, w, h}, {s.x, s.y, w, h});
            }
        }
    }
}

}  // namespace

void fit_borders(std::int32_t& first, std::int32_t& second, std::int32_t length) {
    // For example, borders 6 and 5 in length 8 give an excess of 3. first loses 1 and second loses
    // 2, leaving 5 and 3.
    const std::int32_t excess = first + second - length;
    if (excess <= 0) return;
    first -= excess / 2;
    second -= (excess + 1) / 2;
    // Borders 0 and 10 in length 4 would leave first at -3, so second absorbs that shortfall,
    // ending at 0 and 4.
    if (first < 0) {
        second += first;
        first = 0;
    }
    if (second < 0) {
        first += second;
        second = 0;
    }
}

void draw_nine_slice(host::DeviceContext& dc, const SliceSource& source, const NineSlice& slice,
                     const Rect& dst) {
    if (source.color == nullptr || source.color->empty() || dst.empty()) return;
    // Nothing is drawn when the destination lies wholly outside the clip.
    if (dst.intersect(dc.clip()).empty()) return;
    const auto& [p1, p2, p3, p4] = slice.corners;
    const std::int32_t x0 = dst.x, y0 = dst.y, x1 = dst.right(), y1 = dst.bottom();
    // Corners out of order (a damaged skin) give empty borders, never
    // negative ones that would reach outside the destination.
    std::int32_t l = std::max(0, p2.x - p1.x), r = std::max(0, p4.x - p3.x);
    std::int32_t t = std::max(0, p2.y - p1.y), b = std::max(0, p4.y - p3.y);
    fit_borders(l, r, dst.width);
    fit_borders(t, b, dst.height);

    // Corners, 1:1.
    const auto corner = [&](const Rect& d, host::Point from) {
        if (d.width > 0 && d.height > 0) put(dc, source, d, {from.x, from.y, d.width, d.height});
    };
    corner({x0, y0, l, t}, p1);
    // Right and bottom corners read back from p4 by the fitted size, so a shrunk border keeps its
    // outer pixels.
    corner({x1 - r, y0, r, t}, {p4.x - r, p1.y});
    corner({x0, y1 - b, l, b}, {p1.x, p4.y - b});
    corner({x1 - r, y1 - b, r, b}, {p4.x - r, p4.y - b});

    // Edges and middle, stretched or tiled.
    const std::int32_t w = x1 - x0 - l - r, h = y1 - y0 - t - b;
    const std::int32_t mw = p3.x - p2.x, mh = p3.y - p2.y;
    // Each edge takes its border strip at the fitted size, starting just past the fitted corner,
    // but spans the full source middle (mh or mw). piece then stretches or tiles that middle
    // across h or w.
    piece(dc, source, slice, {x0, y0 + t, l, h}, {p1.x, p1.y + t, l, mh});
    piece(dc, source, slice, {x1 - r, y0 + t, r, h}, {p4.x - r, p1.y + t, r, mh});
    piece(dc, source, slice, {x0 + l, y0, w, t}, {p1.x + l, p1.y, mw, t});
    piece(dc, source, slice, {x0 + l, y1 - b, w, b}, {p1.x + l, p4.y - b, mw, b});
    piece(dc, source, slice, {x0 + l, y0 + t, w, h}, {p2.x, p2.y, mw, mh});
}

}  // namespace skinner
