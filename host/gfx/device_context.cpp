/*
 * Draws onto one Surface through an origin and a clip rectangle kept in device coordinates. Each
 * drawing call moves its rectangle into device coordinates with to_device, intersects it with
 * clip_, and writes only inside that result; set_clip cuts the clip to the surface, so row indices
 * stay in range. Block transfers first copy the source when it is the target itself. Text is
 * placed from the font's measured extent and then drawn by the font.
 */
#include "host/gfx/device_context.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace host {

DeviceContext::DeviceContext(Surface& target) : target_(&target), clip_(target.bounds()) {}

void DeviceContext::set_origin(Point origin) {
    origin_ = origin;
}

void DeviceContext::set_clip(const Rect& r) {
    clip_ = to_device(r).intersect(target_->bounds());
}

void DeviceContext::intersect_clip(const Rect& r) {
    // This can only shrink a clip that is already inside the surface, so no further intersection
    // with the bounds is needed.
    clip_ = clip_.intersect(to_device(r));
}

void DeviceContext::reset_clip() {
    clip_ = target_->bounds();
}

void DeviceContext::fill_rect(const Rect& r, Pixel colour) {
    const Rect area = to_device(r).intersect(clip_);
    // The top byte is cleared, so filled pixels carry only the three colour bytes.
    colour &= 0x00FFFFFF;
    for (std::int32_t y = area.y; y < area.bottom(); ++y) {
        std::fill_n(target_->row(y) + area.x, area.width, colour);
    }
}

void DeviceContext::bit_blt(const Rect& dst, const Surface& src, Point src_pos, std::uint32_t op) {
    if (dst.empty() || src.empty()) return;
    const Rect d = to_device(dst);
    const Rect wanted{src_pos.x, src_pos.y, d.width, d.height};
    const Rect present = wanted.intersect(src.bounds());
    // Example: d = {10,10,4,4} with src_pos (-2,0) on a large source gives wanted {-2,0,4,4} and
    // present {0,0,2,4}, shifted by (12,10) to {12,10,2,4}; then sx = 12-10-2 = 0 and sy = 0, and
    // the two columns with no source stay untouched.
    const Rect area = present.offset(d.x - wanted.x, d.y - wanted.y).intersect(clip_);
    if (area.empty()) return;
    std::int32_t sx = area.x - d.x + wanted.x;
    std::int32_t sy = area.y - d.y + wanted.y;

    // Reading from the target itself: copy the source block first, so that an
    // overlapping transfer reads the pixels as they were before.
    Surface copy;
    const Surface* from = &src;
    // An equal first-row pointer means the same pixel buffer. Only the area block is copied, so
    // the source offsets restart at 0.
    if (src.row(0) == target_->row(0)) {
        copy = Surface(area.width, area.height);
        for (std::int32_t j = 0; j < area.height; ++j) {
            std::memcpy(copy.row(j), src.row(sy + j) + sx, sizeof(Pixel) * area.width);
        }
        from = &copy;
        sx = sy = 0;
    }
    for (std::int32_t j = 0; j < area.height; ++j) {
        const Pixel* srow = from->row(sy + j) + sx;
        Pixel* drow = target_->row(area.y + j) + area.x;
        // The three common operations have direct loops; any other code goes through
        // apply_raster_op for each pixel, source first, then destination.
        switch (op) {
            case src_copy:
                std::memcpy(drow, srow, sizeof(Pixel) * area.width);
                break;
            case src_paint:
                for (std::int32_t i = 0; i < area.width; ++i) drow[i] |= srow[i];
                break;
            case src_and:
                for (std::int32_t i = 0; i < area.width; ++i) drow[i] &= srow[i];
                break;
            default:
                for (std::int32_t i = 0; i < area.width; ++i) {
                    drow[i] = apply_raster_op(op, srow[i], drow[i]);
                }
        }
    }
}

void DeviceContext::stretch_blt(const Rect& dst, const Surface& src, const Rect& src_rect,
                                std::uint32_t op) {
    if (dst.empty() || src_rect.empty() || src.empty()) return;
    // Equal sizes take the unscaled path, which also handles a source rectangle partly outside the
    // surface.
    if (dst.size() == src_rect.size()) {
        bit_blt(dst, src, src_rect.position(), op);
        return;
    }
    const Rect d = to_device(dst);
    const Rect area = d.intersect(clip_);
    if (area.empty()) return;

    // Source pixel for every destination column and row of the clipped area;
    // -1 where it falls outside the source surface.
    const auto map = [](std::int32_t from, std::int32_t count, std::int32_t d0, std::int32_t dn,
                        std::int32_t s0, std::int32_t sn, std::int32_t limit) {
        std::vector<std::int32_t> out(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int64_t k = from + i - d0;
            // k is the offset inside the whole destination, so clipping does not shift the
            // mapping; 64-bit arithmetic keeps k*sn from overflowing. Example: dn 4, sn 2 and s0 0
            // give sources 0, 0, 1, 1.
            const std::int64_t s = s0 + k * sn / dn;
            out[static_cast<std::size_t>(i)] =
                (s >= 0 && s < limit) ? static_cast<std::int32_t>(s) : -1;
        }
        return out;
    };
    const auto xs = map(area.x, area.width, d.x, d.width, src_rect.x, src_rect.width, src.width());
    const auto ys =
        map(area.y, area.height, d.y, d.height, src_rect.y, src_rect.height, src.height());

    // Reading from the target itself: work from a copy (see bit_blt).
    Surface copy;
    const Surface* from = &src;
    if (src.row(0) == target_->row(0)) {
        // The whole surface is cloned, because the mapping may read any row or column, not just a
        // block the size of the area.
        copy = src.clone();
        from = &copy;
    }
    const auto rows = [&](auto combine) {
        for (std::int32_t j = 0; j < area.height; ++j) {
            const std::int32_t sy = ys[static_cast<std::size_t>(j)];
            if (sy < 0) continue;
            const Pixel* srow = from->row(sy);
            Pixel* drow = target_->row(area.y + j) + area.x;
            for (std::int32_t i = 0; i < area.width; ++i) {
                const std::int32_t sx = xs[static_cast<std::size_t>(i)];
                // Source pixels lose their top byte before combining; skipped columns and rows
                // keep their destination pixels.
                if (sx >= 0) drow[i] = combine(srow[sx] & 0x00FFFFFF, drow[i]);
            }
        }
    };
    switch (op) {
        case src_copy:
            rows([](Pixel s, Pixel) { return s; });
            break;
        case src_paint:
            rows([](Pixel s, Pixel dp) { return s | dp; });
            break;
        case src_and:
            rows([](Pixel s, Pixel dp) { return s & dp; });
            break;
        default:
            rows([op](Pixel s, Pixel dp) { return apply_raster_op(op, s, dp); });
    }
}

void DeviceContext::draw_text(const DeviceFont& font, Pixel colour, std::u16string_view text,
                              const Rect& r, unsigned flags) {
    if (text.empty()) return;
    const Rect box = to_device(r);
    const Size extent = font.measure(text);
    std::int32_t x = box.x;
    if (flags & text_center) {
        // Centre wins over right when both flags are set; text wider than the box starts left of
        // box.x, and the clip cuts off what spills over.
        x = box.x + (box.width - extent.width) / 2;
    } else if (flags & text_right) {
        x = box.right() - extent.width;
    }
    std::int32_t y = box.y;
    if (flags & text_v_center) {
        y = box.y + (box.height - extent.height) / 2;
    } else if (flags & text_bottom) {
        y = box.bottom() - extent.height;
    }
    const Rect area = (flags & text_no_clip) ? clip_ : clip_.intersect(box);
    // The font takes a baseline, so the top edge y is moved down by the ascent.
    font.draw(*target_, area, x, y + font.ascent(), text, colour & 0x00FFFFFF);
}

}  // namespace host
