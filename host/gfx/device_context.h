#pragma once
// A device context: drawing onto one surface through an origin and a clip
// rectangle. Block transfers combine source and destination with a raster
// operation; stretching maps each destination pixel to its nearest source
// pixel; text is one line in a device font, on a transparent background.
#include <cstdint>
#include <string_view>

#include "host/gfx/device_font.h"
#include "host/gfx/geometry.h"
#include "host/gfx/raster_op.h"
#include "host/gfx/surface.h"

namespace host {

// Text-drawing flags, by their classic values.
enum TextFlags : unsigned {
    text_left = 0x0,
    text_center = 0x1,
    text_right = 0x2,
    text_top = 0x0,
    text_v_center = 0x4,
    text_bottom = 0x8,
    text_single_line = 0x20,
    text_no_clip = 0x100,
    text_no_prefix = 0x800,
};

class DeviceContext {
public:
    // The target must outlive the context.
    explicit DeviceContext(Surface& target);

    Surface& surface() { return *target_; }

    // Drawing coordinates are shifted by the origin (a window's place on the
    // screen surface). The clip rectangle is given in drawing coordinates.
    Point origin() const { return origin_; }
    void set_origin(Point origin);
    Rect clip() const { return clip_.offset(-origin_.x, -origin_.y); }
    void set_clip(const Rect& r);
    void intersect_clip(const Rect& r);
    void reset_clip();

    // Origin and clip, to put back after a nested drawing.
    struct State {
        Point origin;
        Rect clip;
    };
    State save() const { return {origin_, clip_}; }
    void restore(const State& s) {
        origin_ = s.origin;
        clip_ = s.clip;
    }

    void fill_rect(const Rect& r, Pixel colour);
    // Copies src's pixels from src_pos onto dst (dst's size), combined by op.
    // Pixels outside either surface or outside the clip are left alone. The
    // source may be the target itself, overlapping or not.
    void bit_blt(const Rect& dst, const Surface& src, Point src_pos, std::uint32_t op = src_copy);
    // Stretches or shrinks src_rect onto dst (nearest source pixel); at equal
    // sizes it is bit_blt.
    void stretch_blt(const Rect& dst, const Surface& src, const Rect& src_rect,
                     std::uint32_t op = src_copy);

    // One line of text in the rectangle, aligned by the flags (left, centre,
    // right; top, vertical centre, bottom), clipped to the rectangle unless
    // text_no_clip. Every text is drawn as a single line; prefix characters
    // have no meaning here.
    void draw_text(const DeviceFont& font, Pixel colour, std::u16string_view text, const Rect& r,
                   unsigned flags);

private:
    Rect to_device(const Rect& r) const { return r.offset(origin_.x, origin_.y); }

    Surface* target_;
    Point origin_;
    Rect clip_;  // device coordinates, always inside the surface
};

}  // namespace host
