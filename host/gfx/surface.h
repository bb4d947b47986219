#pragma once
// A 32-bit drawing surface: XRGB8888 pixels (0x00RRGGBB in a 32-bit word, the
// byte order of an SDL window surface), rows `pitch` pixels apart. A surface
// either owns its pixels or is a view onto pixels owned elsewhere (a display
// backend's window surface), so the same drawing code serves both.
#include <cstdint>
#include <vector>

#include "host/gfx/geometry.h"

namespace host {

using Pixel = std::uint32_t;

constexpr Pixel rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}
constexpr std::uint8_t red_of(Pixel p) {
    return static_cast<std::uint8_t>(p >> 16);
}
constexpr std::uint8_t green_of(Pixel p) {
    return static_cast<std::uint8_t>(p >> 8);
}
constexpr std::uint8_t blue_of(Pixel p) {
    return static_cast<std::uint8_t>(p);
}

// A colour value in the classic 0x00BBGGRR order (red in the low byte).
constexpr Pixel from_colorref(std::uint32_t c) {
    return rgb(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
               static_cast<std::uint8_t>(c >> 16));
}

constexpr Pixel kBlack = 0x000000;
constexpr Pixel kWhite = 0xFFFFFF;

class Surface {
public:
    // The largest side accepted; bigger requests give an empty surface.
    static constexpr std::int32_t kMaxSide = 16384;

    Surface() = default;
    // An owned surface of the given size, every pixel `fill`. A negative or
    // oversized side gives an empty surface.
    Surface(std::int32_t width, std::int32_t height, Pixel fill = kBlack);
    // A view onto foreign pixels; they must outlive the view. Pitch in pixels.
    static Surface view(Pixel* pixels, std::int32_t width, std::int32_t height, std::int32_t pitch);

    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // An owned copy of the pixels (of a view too).
    Surface clone() const;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::int32_t pitch() const { return pitch_; }
    Size size() const { return {width_, height_}; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    Pixel* row(std::int32_t y) { return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_; }
    const Pixel* row(std::int32_t y) const {
        return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
    }
    // Unchecked access; callers stay inside bounds().
    Pixel at(std::int32_t x, std::int32_t y) const { return row(y)[x]; }
    void set(std::int32_t x, std::int32_t y, Pixel p) { row(y)[x] = p; }

    void fill(Pixel p);

private:
    std::vector<Pixel> storage_;
    Pixel* pixels_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
};

}  // namespace host
