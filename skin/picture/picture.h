#pragma once
// A picture of the skin: a region of a shared bitmap, drawn as a nine-slice
// (fixed corners; edges and middle stretched or tiled), with the bitmap's
// one-bit transparency mask or eight-bit alpha mask when it has one. A value
// handle: copies share the bitmap, which lives as long as some handle does.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "host/gfx/device_context.h"
#include "skin/picture/bitmap_rep.h"

namespace skinner {

class Picture {
public:
    // An empty picture: no bitmap, all corners zero; drawing it does nothing.
    Picture() = default;
    // The shared bitmap of (skin path, picture name, scale); the handle covers
    // the whole bitmap with the stretch flag clear.
    Picture(const std::u16string& skin_path, const std::u16string& name, std::int32_t scale);

    bool has_bitmap() const { return rep_ && !rep_->color.empty(); }

    // The region: source top-left, inner top-left, inner bottom-right, source
    // bottom-right (exclusive), in bitmap pixels (at device scale).
    const std::array<host::Point, 4>& corners() const { return corners_; }
    void set_corners(const std::array<host::Point, 4>& corners) { corners_ = corners; }
    bool stretch() const { return stretch_; }
    void set_stretch(bool stretch) { stretch_ = stretch; }

    // The key it was made from (empty for an empty picture).
    std::u16string name() const { return rep_ ? rep_->key.name : std::u16string(); }
    std::u16string skin_path() const { return rep_ ? rep_->key.path : std::u16string(); }
    std::int32_t scale() const { return rep_ ? rep_->key.scale : 1; }

    // (P4 - P1): the region's size.
    host::Size natural_size() const;
    // Left plus right border, top plus bottom border: the smallest size the
    // picture can be drawn at without its borders overlapping.
    host::Size border_size() const;

    // Draws the picture into (position, size).
    void draw(host::DeviceContext& dc, host::Point position, host::Size size) const;

    // True when the point lies outside (position, size) or the mask is
    // transparent (black) at the bitmap pixel the point maps to; false inside
    // a picture without a mask.
    bool transparent_at(host::Point point, host::Point position, host::Size size) const;

private:
    void draw_alpha(host::DeviceContext& dc, const host::Rect& dst) const;

    std::shared_ptr<const BitmapRep> rep_;
    std::array<host::Point, 4> corners_{};
    bool stretch_ = false;
};

}  // namespace skinner
