/*
 * Owned surfaces keep their pixels in storage_, while views point at foreign memory; pixels_ is
 * what every accessor reads. The move operations keep pixels_ aimed at the moved vector for owned
 * surfaces and at the foreign memory for views. clone and fill walk the rows, so a view's padding
 * past its width is neither copied nor written.
 */
#include "host/gfx/surface.h"

#include <algorithm>
#include <utility>

namespace host {

Surface::Surface(std::int32_t width, std::int32_t height, Pixel fill) {
    // Any refused size leaves every field at zero, which makes the surface empty.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    // Both sides are widened before multiplying; the largest accepted surface is 16384 × 16384 =
    // 268,435,456 pixels.
    storage_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    pixels_ = storage_.data();
    width_ = width;
    height_ = height;
    pitch_ = width;
}

Surface Surface::view(Pixel* pixels, std::int32_t width, std::int32_t height, std::int32_t pitch) {
    Surface s;
    // A pitch below the width would make rows overlap, so such a view is refused.
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return s;
    s.pixels_ = pixels;
    s.width_ = width;
    s.height_ = height;
    s.pitch_ = pitch;
    return s;
}

Surface::Surface(Surface&& other) noexcept {
    *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    // Whether the source owns its pixels must be decided before its vector is moved away.
    const bool owned = other.pixels_ != nullptr && other.pixels_ == other.storage_.data();
    storage_ = std::move(other.storage_);
    pixels_ = owned ? storage_.data() : other.pixels_;
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pitch_ = std::exchange(other.pitch_, 0);
    other.pixels_ = nullptr;
    other.storage_.clear();
    return *this;
}

Surface Surface::clone() const {
    // The copy's pitch equals its width; an empty source yields an empty copy, since the loop
    // never runs.
    Surface copy(width_, height_);
    for (std::int32_t y = 0; y < height_; ++y) std::copy_n(row(y), width_, copy.row(y));
    return copy;
}

void Surface::fill(Pixel p) {
    for (std::int32_t y = 0; y < height_; ++y) std::fill_n(row(y), width_, p);
}

}  // namespace host
