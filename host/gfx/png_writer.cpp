/*
 * Encodes a surface as PNG bytes in memory and, on success, hands those bytes to the atomic file
 * writer. Pixels are first repacked as three tightly packed bytes each, since a view's rows may be
 * farther apart than its width.
 */
#include "host/gfx/png_writer.h"

#include <stb_image_write.h>

#include <string_view>

#include "host/fs/atomic_file.h"

namespace host {

std::vector<std::uint8_t> encode_png(const Surface& surface) {
    std::vector<std::uint8_t> out;
    // An empty vector means failure throughout, so an empty surface gives one.
    if (surface.empty()) return out;
    std::vector<std::uint8_t> rgb_bytes;
    rgb_bytes.reserve(static_cast<std::size_t>(surface.width()) * surface.height() * 3);
    for (std::int32_t y = 0; y < surface.height(); ++y) {
        const Pixel* row = surface.row(y);
        for (std::int32_t x = 0; x < surface.width(); ++x) {
            rgb_bytes.push_back(red_of(row[x]));
            rgb_bytes.push_back(green_of(row[x]));
            rgb_bytes.push_back(blue_of(row[x]));
        }
    }
    // The encoder may emit its output in several pieces; each one is appended in order.
    const auto sink = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, surface.width(), surface.height(), 3, rgb_bytes.data(),
                                surface.width() * 3)) {
        // Clears any partial output so that failure is always an empty vector.
        out.clear();
    }
    return out;
}

bool save_png(const Surface& surface, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = encode_png(surface);
    // On failure the target path is never touched.
    if (bytes.empty()) return false;
    return write_file_atomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace host
