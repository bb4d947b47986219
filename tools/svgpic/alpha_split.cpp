/*
 * Splits RGBA pixels into a colour surface and a grey alpha surface of the same size. split_png
 * decodes the bytes, passes the pixels to split_rgba and treats an empty result as failure.
 */
#include "tools/svgpic/alpha_split.h"

#include "host/gfx/image_decoder.h"

namespace svgpic {

SplitPicture split_rgba(std::span<const std::uint8_t> rgba, std::int32_t width,
                        std::int32_t height) {
    SplitPicture out{host::Surface(width, height), host::Surface(width, height)};
    // An empty colour surface, or a buffer shorter than width * height * 4 bytes, gives empty
    // surfaces, which split_png reports as too large.
    if (out.colour.empty() || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return {};
    }
    const std::uint8_t* p = rgba.data();
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x, p += 4) {
            const std::uint8_t a = p[3];
            out.colour.set(x, y, a == 0 ? host::kBlack : host::rgb(p[0], p[1], p[2]));
            out.alpha.set(x, y, host::rgb(a, a, a));
        }
    }
    return out;
}

std::optional<SplitPicture> split_png(std::span<const std::uint8_t> png, std::string* reason) {
    const host::RgbaImage image = host::decode_image_rgba(png, reason);
    if (image.pixels.empty()) return std::nullopt;
    SplitPicture out = split_rgba(image.pixels, image.width, image.height);
    if (out.colour.empty()) {
        if (reason) *reason = "picture too large";
        return std::nullopt;
    }
    return out;
}

}  // namespace svgpic
