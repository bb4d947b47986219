/*
 * Decodes the embedded PNG once into packed ARGB pixels, then makes icons of any requested size.
 * The decoded size is copied as it is, and other sizes are resampled by averaging boxes weighted
 * by alpha. install_window_icon hands the display a 64-pixel icon.
 */
#include "app/startup/app_icon.h"

#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "host/display/display.h"

namespace app {

// The PNG bytes, generated at build time (app_icon_embed.cmake).
extern const unsigned char kAppIconPng[];
extern const std::size_t kAppIconPngSize;

namespace {

struct Rgba {
    int size = 0;
    std::vector<uint32_t> argb;
};

Rgba decode_embedded() {
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(kAppIconPng, static_cast<int>(kAppIconPngSize), &w, &h, &channels, 4),
        stbi_image_free);
    // Only a decoded square picture is kept. Any other case leaves size 0, which draw_app_icon
    // turns into an empty icon.
    if (!pixels || w != h || w <= 0) return {};
    Rgba out;
    out.size = w;
    out.argb.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const stbi_uc* p = pixels.get() + 4 * i;
        // Four channels were requested, so stb supplies R, G, B, A bytes per pixel, packed here as
        // A<<24 | R<<16 | G<<8 | B.
        out.argb[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    return out;
}

// Each target pixel is the average of the source pixels it covers (at least
// the one nearest its centre), weighted by alpha so edges do not darken.
uint32_t sample(const Rgba& src, int size, int x, int y) {
    // Downscaling 64 to 32 with x=3 gives x0=6 and x1=max(7,8)=8, averaging two columns. Upscaling
    // 64 to 128 with x=5 gives x0=2 and x1=max(3,3)=3, so each source pixel is repeated.
    const int x0 = x * src.size / size, x1 = std::max(x0 + 1, (x + 1) * src.size / size);
    const int y0 = y * src.size / size, y1 = std::max(y0 + 1, (y + 1) * src.size / size);
    uint64_t a = 0, r = 0, g = 0, b = 0;
    for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
            const uint32_t p = src.argb[static_cast<std::size_t>(sy) * src.size + sx];
            const uint32_t alpha = p >> 24;
            a += alpha;
            r += alpha * ((p >> 16) & 0xFF);
            g += alpha * ((p >> 8) & 0xFF);
            b += alpha * (p & 0xFF);
        }
    }
    // Alpha is divided by the number of covered pixels, colours by the summed alpha. A wholly
    // transparent box returns 0, which also avoids dividing by zero.
    const uint64_t n = static_cast<uint64_t>(x1 - x0) * (y1 - y0);
    if (a == 0) return 0;
    return static_cast<uint32_t>((a / n) << 24 | (r / a) << 16 | (g / a) << 8 | (b / a));
}

}  // namespace

AppIcon draw_app_icon(int size) {
    // A function-local static, so the PNG is decoded on the first call only.
    static const Rgba source = decode_embedded();
    if (size <= 0 || source.size == 0) return {};
    AppIcon icon;
    icon.size = size;
    if (size == source.size) {
        icon.argb = source.argb;
        return icon;
    }
    icon.argb.resize(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon.argb[static_cast<std::size_t>(y) * size + x] = sample(source, size, x, y);
    return icon;
}

void install_window_icon() {
    AppIcon icon = draw_app_icon(64);
    host::set_window_icon(icon.size, std::move(icon.argb));
}

}  // namespace app
