#include "host/gfx/png_writer.h"

#include <stb_image_write.h>

#include <fstream>
#include <system_error>

namespace host {

std::vector<std::uint8_t> encode_png(const Surface& surface) {
    std::vector<std::uint8_t> out;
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
    const auto sink = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, surface.width(), surface.height(), 3, rgb_bytes.data(),
                                surface.width() * 3)) {
        out.clear();
    }
    return out;
}

bool save_png(const Surface& surface, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = encode_png(surface);
    if (bytes.empty()) return false;
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (!ec) return true;
    std::filesystem::remove(partial, ec);
    return false;
}

}  // namespace host
