/*
 * Draws the shell's shapes straight into a device context's surface. Gradients are interpolated
 * per row in integers. Rounded rectangles fill their straight spans with fill_rect and blend only
 * the corner pixels by supersampled coverage. Dimming maps each channel through lookup tables.
 * Pixels written without fill_rect are translated by the context's origin and checked against its
 * clip by hand, as put and dim do.
 */
#include "host/shell/chrome_shapes.h"

#include <algorithm>

namespace host::chrome {
namespace {

// Sub-samples per pixel side for the corners' coverage.
constexpr int kSamples = 4;

// Integer linear interpolation from a to b at num/den, truncated toward zero; e.g. mix(10, 20, 1,
// 4) = 10 + 10 * 1 / 4 = 12.
int mix(int a, int b, int num, int den) {
    return a + (b - a) * num / den;
}

// The share (0..kSamples^2) of pixel (x, y) inside a rectangle of size w x h
// whose corners are rounded by `radius`, inset by `inset` on every side.
int coverage(int x, int y, int w, int h, int radius, int inset) {
    // Bounds of the inset rectangle in sub-sample units; the radius shrinks by the inset so the
    // inner outline stays concentric with the outer, and never drops below zero.
    const int l = inset * kSamples, t = inset * kSamples;
    const int r = (w - inset) * kSamples, b = (h - inset) * kSamples;
    const int rad = std::max(0, radius - inset) * kSamples;
    int inside = 0;
    for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
            // Sample centres in doubled sub-sample units, so they stay integers.
            const int sx = 2 * (x * kSamples + i) + 1, sy = 2 * (y * kSamples + j) + 1;
            // Samples outside the straight bounds count as outside; with a radius of zero this
            // test alone decides.
            if (sx < 2 * l || sx > 2 * r || sy < 2 * t || sy > 2 * b) continue;
            // The nearest point of the rectangle shrunk by the radius; in the straight middle it
            // is the sample itself, so dx = dy = 0 and the sample counts as inside.
            const int cx = std::clamp(sx, 2 * (l + rad), 2 * (r - rad));
            const int cy = std::clamp(sy, 2 * (t + rad), 2 * (b - rad));
            const long dx = sx - cx, dy = sy - cy;
            // Both sides are in doubled units, hence four times the radius squared.
            inside += dx * dx + dy * dy <= 4L * rad * rad;
        }
    }
    return inside;
}

// Writes one pixel in drawing coordinates, inside the clip only.
void put(DeviceContext& dc, int x, int y, Pixel colour, int alpha) {
    // The saved state supplies the origin that maps drawing coordinates to surface pixels, and the
    // clip in surface pixels.
    const DeviceContext::State s = dc.save();
    const Point p{x + s.origin.x, y + s.origin.y};
    // Zero coverage writes nothing, so corner pixels wholly outside the shape keep what lies
    // beneath.
    if (!s.clip.contains(p) || alpha <= 0) return;
    Surface& surface = dc.surface();
    surface.set(p.x, p.y, blend(surface.at(p.x, p.y), colour, alpha));
}

}  // namespace

Pixel gradient_at(Gradient g, int y, int rows) {
    // den is at least 1, so a one-row gradient takes the top colour, and y is clamped so rows
    // outside 0..rows-1 take the end colours; with 5 rows, row 2 is num 2 of den 4, halfway.
    const int den = std::max(1, rows - 1), num = std::clamp(y, 0, den);
    return rgb(static_cast<uint8_t>(mix(red_of(g.top), red_of(g.bottom), num, den)),
               static_cast<uint8_t>(mix(green_of(g.top), green_of(g.bottom), num, den)),
               static_cast<uint8_t>(mix(blue_of(g.top), blue_of(g.bottom), num, den)));
}

Pixel blend(Pixel under, Pixel over, int alpha) {
    // Alpha is clamped, so 0 or less returns under and 255 or more returns over.
    alpha = std::clamp(alpha, 0, 255);
    auto channel = [&](uint8_t a, uint8_t b) {
        // Adding 127 before dividing by 255 rounds to nearest: under 0, over 255, alpha 115 gives
        // (29325 + 127) / 255 = 115.
        return static_cast<uint8_t>((a * (255 - alpha) + b * alpha + 127) / 255);
    };
    return rgb(channel(red_of(under), red_of(over)), channel(green_of(under), green_of(over)),
               channel(blue_of(under), blue_of(over)));
}

void fill_gradient(DeviceContext& dc, const Rect& r, Gradient g) {
    // One single-pixel row per y; a height of zero or less draws nothing.
    for (int y = 0; y < r.height; ++y)
        dc.fill_rect(Rect(r.x, r.y + y, r.width, 1), gradient_at(g, y, r.height));
}

void paint_rounded(DeviceContext& dc, const Rect& r, const RoundedLook& look) {
    if (r.empty()) return;
    const int e = std::max(0, look.edge_width);
    // Capped at half the shorter side so the two rounded ends of a row never overlap; a 20 x 10
    // rectangle keeps a radius of at most 5.
    const int radius = std::clamp(look.radius, 0, std::min(r.width, r.height) / 2);
    const int full = kSamples * kSamples;
    // The inside colour of a row: the highlight first, then the fill's gradient.
    auto inner_colour = [&](int y) {
        // Highlight rows count from the first row inside the edge, and the gradient spans only the
        // rows between the top and bottom edges.
        if (look.highlight && y >= e && y < e + look.highlight_rows) return *look.highlight;
        return gradient_at(*look.fill, y - e, r.height - 2 * e);
    };
    for (int y = 0; y < r.height; ++y) {
        // Rows within the radius of the top or bottom have rounded ends drawn by coverage below;
        // their straight part covers only the columns between the corners.
        const bool corner_row = y < radius || y >= r.height - radius;
        const bool edge_row = y < e || y >= r.height - e;
        // The straight part of the row: edge, then the inside, then edge.
        const int from = corner_row ? radius : 0, to = corner_row ? r.width - radius : r.width;
        if (edge_row) {
            dc.fill_rect(Rect(r.x + from, r.y + y, to - from, 1), look.edge);
        } else {
            // In a corner row the side edges lie in the blended ends whenever radius is at least e
            // (e 2, from 6 gives max(0, 2 - 6) = 0); in other rows from is 0, so both side edges
            // are e wide.
            const int left_edge = std::max(0, e - from),
                      right_edge = std::max(0, to - (r.width - e));
            dc.fill_rect(Rect(r.x + from, r.y + y, left_edge, 1), look.edge);
            dc.fill_rect(Rect(r.x + to - right_edge, r.y + y, right_edge, 1), look.edge);
            if (look.fill)
                dc.fill_rect(
                    Rect(r.x + from + left_edge, r.y + y, to - from - left_edge - right_edge, 1),
                    inner_colour(y));
        }
        if (!corner_row) continue;
        // The rounded ends of the row, blended over what lies beneath.
        for (int x = 0; x < r.width; ++x) {
            // Jumps from the left rounded end to the right one, skipping the straight columns
            // already painted, so each corner row visits 2 * radius columns.
            if (x == radius) x = std::max(x, r.width - radius);
            const int outer = coverage(x, y, r.width, r.height, radius, 0);
            const int inner = coverage(x, y, r.width, r.height, radius, e);
            // The edge takes the coverage between the outer and inset outlines, scaled from 0..16
            // to 0..255; 8 of 16 samples gives 127.
            put(dc, r.x + x, r.y + y, look.edge, (outer - inner) * 255 / full);
            // The fill is blended after the edge, over it, on the same pixel.
            if (look.fill) put(dc, r.x + x, r.y + y, inner_colour(y), inner * 255 / full);
        }
    }
}

void paint_button(DeviceContext& dc, const Rect& r, ButtonState state, int scale) {
    RoundedLook look;
    look.edge_width = kEdgeWidth * scale;
    look.radius = kCornerRadius * scale;
    // Pressed and disabled fill flat with one colour; only rest gets the one-row-per-scale
    // highlight, and only accent changes the edge colour.
    switch (state) {
        case ButtonState::rest:
            look.fill = kSurface;
            look.highlight = kSurfaceHighlight;
            look.highlight_rows = scale;
            break;
        case ButtonState::pressed:
            look.fill = Gradient{kPressed, kPressed};
            break;
        case ButtonState::accent:
            look.fill = kAccent;
            look.edge = kPressed;
            break;
        case ButtonState::disabled:
            look.fill = Gradient{kSurfaceDisabled, kSurfaceDisabled};
            break;
    }
    paint_rounded(dc, r, look);
}

Pixel button_text(ButtonState state) {
    switch (state) {
        case ButtonState::pressed:
        case ButtonState::accent:
            return kAccentText;
        case ButtonState::disabled:
            return kTextDisabled;
        // The rest state.
        default:
            return kTextPrimary;
    }
}

// Without a fill only the edge is drawn, leaving the inside as it was.
void paint_focus_ring(DeviceContext& dc, const Rect& r, int scale) {
    RoundedLook ring;
    ring.edge = kAccent.top;
    ring.edge_width = kFocusRingWidth * scale;
    ring.radius = kCornerRadius * scale;
    paint_rounded(dc, r, ring);
}

void dim(DeviceContext& dc, const Rect& r, int alpha) {
    const DeviceContext::State s = dc.save();
    // The rectangle is moved into surface pixels and cut to the clip, because the rows below are
    // written directly.
    const Rect area = r.offset(s.origin.x, s.origin.y).intersect(s.clip);
    Surface& surface = dc.surface();
    // One table per channel value: the whole screen is darkened on each full compose.
    uint8_t red[256], green[256], blue[256];
    // blend works per channel, so blending a grey of value v gives the dimmed value of v for each
    // channel; three lookups then replace one blend per pixel.
    for (int v = 0; v < 256; ++v) {
        const Pixel grey = rgb(uint8_t(v), uint8_t(v), uint8_t(v));
        const Pixel out = blend(grey, kDimColour, alpha);
        red[v] = red_of(out), green[v] = green_of(out), blue[v] = blue_of(out);
    }
    for (int y = area.y; y < area.bottom(); ++y) {
        Pixel* row = surface.row(y);
        for (int x = area.x; x < area.right(); ++x)
            row[x] = rgb(red[red_of(row[x])], green[green_of(row[x])], blue[blue_of(row[x])]);
    }
}

}  // namespace host::chrome
