#pragma once
// Pixel geometry shared by the drawing code and everything that lays out on
// screen: signed 32-bit points and sizes; rectangles are a position and a size,
// the right and bottom edges exclusive.
#include <algorithm>
#include <cstdint>

namespace host {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    Rect() = default;
    Rect(std::int32_t x_, std::int32_t y_, std::int32_t w, std::int32_t h)
        : x(x_), y(y_), width(w), height(h) {}
    Rect(Point p, Size s) : x(p.x), y(p.y), width(s.width), height(s.height) {}

    std::int32_t right() const { return x + width; }
    std::int32_t bottom() const { return y + height; }
    Point position() const { return {x, y}; }
    Size size() const { return {width, height}; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    Rect offset(std::int32_t dx, std::int32_t dy) const { return {x + dx, y + dy, width, height}; }

    // The common part; empty (all zero) when the two do not overlap.
    Rect intersect(const Rect& o) const {
        const std::int32_t l = std::max(x, o.x), t = std::max(y, o.y);
        const std::int32_t r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    // The smallest rectangle holding both; an empty side is ignored.
    Rect unite(const Rect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        const std::int32_t l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace host
