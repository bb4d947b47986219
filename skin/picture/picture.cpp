#include "skin/picture/picture.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "skin/picture/nine_slice.h"

namespace skinner {
namespace {

// The bitmap coordinate a destination coordinate maps to along one axis, or
// nothing outside the destination range [start, end).
std::optional<std::int32_t> map_axis(std::int32_t point, std::int32_t start, std::int32_t end,
                                     std::int32_t p1, std::int32_t p2, std::int32_t p3,
                                     std::int32_t p4, bool stretch) {
    if (point < start || point >= end) return std::nullopt;
    const std::int32_t o = point - start;
    const std::int32_t first = p2 - p1, last = p4 - p3;
    if (o <= first) return p1 + o;
    if (o >= (end - start) - last) return p4 - (end - point);
    const std::int32_t middle = p3 - p2;
    // An empty source middle is never drawn: nothing there to hit.
    if (middle <= 0) return std::nullopt;
    if (stretch) {
        const std::int32_t length = (end - start) - first - last;
        if (length <= 0) return std::nullopt;
        return p2 + static_cast<std::int32_t>(std::int64_t{o - first} * middle / length);
    }
    return p2 + (o - first) % middle;
}

}  // namespace

Picture::Picture(const std::u16string& skin_path, const std::u16string& name, std::int32_t scale)
    : rep_(acquire_bitmap({scale, skin_path, name})) {
    const host::Size size = rep_->color.size();
    corners_ = {host::Point{0, 0}, host::Point{0, 0}, host::Point{size.width, size.height},
                host::Point{size.width, size.height}};
}

host::Size Picture::natural_size() const {
    return {corners_[3].x - corners_[0].x, corners_[3].y - corners_[0].y};
}

host::Size Picture::border_size() const {
    return {(corners_[1].x - corners_[0].x) + (corners_[3].x - corners_[2].x),
            (corners_[1].y - corners_[0].y) + (corners_[3].y - corners_[2].y)};
}

void Picture::draw(host::DeviceContext& dc, host::Point position, host::Size size) const {
    const host::Rect dst(position, size);
    if (!has_bitmap() || dst.empty()) return;
    if (rep_->alpha) {
        draw_alpha(dc, dst);
        return;
    }
    const NineSlice slice{corners_, stretch_, rep_->key.scale};
    draw_nine_slice(dc, {&rep_->color, rep_->mask.empty() ? nullptr : &rep_->mask}, slice, dst);
}

// The alpha picture (a grey image whose brightness is the opacity) and the
// colour picture are drawn as nine-slices into two buffers, then blended over
// the destination pixel by pixel. The visible part of the destination is done
// in bands of rows, so the buffers stay small whatever the picture's size (a
// full-screen backdrop would otherwise hold megabytes for the life of the
// program); clipping leaves each pixel's value as a whole drawing gives it.
void Picture::draw_alpha(host::DeviceContext& dc, const host::Rect& dst) const {
    const host::Rect area = dst.intersect(dc.clip());
    if (area.empty()) return;
    const NineSlice slice{corners_, stretch_, rep_->key.scale};
    constexpr std::size_t kBandPixels = 16384;
    const std::int32_t band_rows = static_cast<std::int32_t>(
        std::max<std::size_t>(1, kBandPixels / static_cast<std::size_t>(area.width)));
    // Two scratch buffers, kept between paints: fresh buffers on every paint
    // cost more in page faults than the blending itself.
    static std::vector<host::Pixel> scratch;
    host::Surface& target = dc.surface();
    const host::Point o = dc.origin();
    for (std::int32_t top = 0; top < area.height; top += band_rows) {
        const host::Rect band{area.x, area.y + top, area.width,
                              std::min(band_rows, area.height - top)};
        const std::size_t count =
            static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.height);
        if (scratch.size() < 2 * count) scratch.resize(2 * count);
        std::fill_n(scratch.begin(), 2 * count, host::Pixel{0});
        host::Surface alpha =
            host::Surface::view(scratch.data(), band.width, band.height, band.width);
        host::Surface colour =
            host::Surface::view(scratch.data() + count, band.width, band.height, band.width);
        for (auto [buffer, bitmap] :
             {std::pair{&alpha, &rep_->mask}, std::pair{&colour, &rep_->color}}) {
            host::DeviceContext bdc(*buffer);
            bdc.set_origin({-band.x, -band.y});
            bdc.reset_clip();
            draw_nine_slice(bdc, {bitmap, nullptr}, slice, dst);
        }
        for (std::int32_t y = 0; y < band.height; ++y) {
            const host::Pixel* a_row = alpha.row(y);
            const host::Pixel* s_row = colour.row(y);
            host::Pixel* d_row = target.row(band.y + o.y + y) + band.x + o.x;
            for (std::int32_t x = 0; x < band.width; ++x) {
                // dst + a * (src - dst) / 256, except that 255 is fully opaque.
                const std::int32_t a = static_cast<std::int32_t>(a_row[x] & 0xFF);
                const std::int32_t weight = a == 255 ? 256 : a;
                const host::Pixel s = s_row[x], d = d_row[x];
                const auto mix = [weight](std::int32_t sc, std::int32_t dc_) {
                    return static_cast<host::Pixel>(dc_ + ((weight * (sc - dc_)) >> 8));
                };
                d_row[x] = (mix(host::red_of(s), host::red_of(d)) << 16) |
                           (mix(host::green_of(s), host::green_of(d)) << 8) |
                           mix(host::blue_of(s), host::blue_of(d));
            }
        }
    }
}

bool Picture::transparent_at(host::Point point, host::Point position, host::Size size) const {
    if (!host::Rect(position, size).contains(point)) return true;
    if (!rep_ || rep_->mask.empty()) return false;
    const auto& [p1, p2, p3, p4] = corners_;
    const auto x =
        map_axis(point.x, position.x, position.x + size.width, p1.x, p2.x, p3.x, p4.x, stretch_);
    const auto y =
        map_axis(point.y, position.y, position.y + size.height, p1.y, p2.y, p3.y, p4.y, stretch_);
    if (!x || !y || !rep_->mask.bounds().contains({*x, *y})) return true;
    return (rep_->mask.at(*x, *y) & 0xFFFFFF) == 0;
}

}  // namespace skinner
