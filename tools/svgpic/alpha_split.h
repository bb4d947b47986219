#pragma once
// Splits an RGBA picture into the two files a skin's alpha picture is made of:
// the colour ("name.png", straight, not premultiplied, because the skin engine
// blends it as dst + alpha * (colour - dst)) and the alpha ("name_8.png", a
// grey picture whose brightness is the opacity).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/gfx/surface.h"

namespace svgpic {

struct SplitPicture {
    host::Surface colour;  // fully transparent pixels are black
    host::Surface alpha;   // grey: red = green = blue = opacity
};

// Decodes a PNG (any channel count; one without alpha is fully opaque).
// Nothing, with a reason, when the bytes are not a picture.
std::optional<SplitPicture> split_png(std::span<const std::uint8_t> png, std::string* reason);

// The same for pixels already decoded: `rgba` holds width * height * 4 bytes.
SplitPicture split_rgba(std::span<const std::uint8_t> rgba, std::int32_t width,
                        std::int32_t height);

}  // namespace svgpic
