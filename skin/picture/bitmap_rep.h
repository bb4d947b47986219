#pragma once
// The shared bitmaps of the skin's pictures: one BitmapRep per key (skin path,
// picture name, scale), created on first use and destroyed with the last
// handle that refers to it. User-interface thread only (the cache is unguarded).
#include <cstdint>
#include <memory>
#include <string>

#include "host/gfx/surface.h"

namespace skinner {

struct BitmapKey {
    std::int32_t scale = 1;
    std::u16string path;  // the skin file
    std::u16string name;  // the picture name, without extension
    auto operator<=>(const BitmapKey&) const = default;
};

struct BitmapRep {
    BitmapKey key;
    // Colour and mask at device scale; an empty colour surface means the
    // picture failed to load. The mask is empty when there is none.
    host::Surface color;
    host::Surface mask;
    bool alpha = false;  // the mask is an 8-bit alpha mask, not a 1-bit one
};

// Finds or loads the bitmaps for a key. Never null.
std::shared_ptr<const BitmapRep> acquire_bitmap(const BitmapKey& key);

// How many distinct bitmaps are alive (for tests of the sharing).
std::size_t live_bitmap_count();

}  // namespace skinner
