/*
 * Turns encoded pictures into surfaces or RGBA buffers through the stb codec, which is asked for
 * four channels on every path. Both surface paths, pulling from a source or reading bytes in
 * memory, end in to_surface; it reports the codec's failure reason and packs each RGBA quadruple
 * into an XRGB pixel. The file path reads the whole file and then takes the memory path.
 * decode_image_rgba loads the same way but keeps the codec's bytes unchanged.
 */
#include "host/gfx/image_decoder.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace host {
namespace {

// Lets a unique_ptr return the codec's pixel buffer to the codec's own allocator.
struct ImageDeleter {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

Surface to_surface(std::unique_ptr<stbi_uc, ImageDeleter> pixels, int w, int h,
                   std::string* reason) {
    // A null buffer means the codec failed; its reason is used when it gives one.
    if (!pixels) {
        if (reason) *reason = stbi_failure_reason() ? stbi_failure_reason() : "decode failed";
        return {};
    }
    // The codec caps sides itself, but Surface also refuses sides above kMaxSide and then stays
    // empty.
    Surface s(w, h);
    if (s.empty()) {
        if (reason) *reason = "picture too large";
        return s;
    }
    const stbi_uc* p = pixels.get();
    for (int y = 0; y < h; ++y) {
        Pixel* row = s.row(y);
        // Each source pixel is four bytes, R G B A; alpha is skipped, so 0x11 0x22 0x33 0x80
        // becomes 0x00112233.
        for (int x = 0; x < w; ++x, p += 4) row[x] = rgb(p[0], p[1], p[2]);
    }
    return s;
}

// The codec rewinds within its first buffer while it probes the format, so
// every read is filled completely unless the source ends.
int read_cb(void* user, char* data, int size) {
    auto* source = static_cast<ImageSource*>(user);
    std::size_t got = 0;
    while (got < static_cast<std::size_t>(size)) {
        const std::size_t n = source->read(data + got, static_cast<std::size_t>(size) - got);
        if (n == 0) break;
        got += n;
    }
    return static_cast<int>(got);
}
// n may be negative when the codec steps back.
void skip_cb(void* user, int n) {
    static_cast<ImageSource*>(user)->skip(n);
}
int eof_cb(void* user) {
    return static_cast<ImageSource*>(user)->at_end() ? 1 : 0;
}

// Bytes the codec can be given; otherwise false with the reason "no data".
bool bytes_usable(std::span<const std::uint8_t> bytes, std::string* reason) {
    // The codec takes its length as an int, so at most 0x7FFFFFFF bytes can be passed; an empty
    // span is refused too.
    if (!bytes.empty() && bytes.size() <= 0x7FFFFFFF) return true;
    if (reason) *reason = "no data";
    return false;
}

// The codec's RGBA pixels of a picture in memory, or null.
std::unique_ptr<stbi_uc, ImageDeleter> load_from_memory(std::span<const std::uint8_t> bytes, int& w,
                                                        int& h) {
    int n = 0;
    return std::unique_ptr<stbi_uc, ImageDeleter>(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4));
}

}  // namespace

Surface decode_image(ImageSource& source, std::string* reason) {
    // The source pointer is handed to every callback as its user argument.
    const stbi_io_callbacks callbacks{read_cb, skip_cb, eof_cb};
    int w = 0, h = 0, n = 0;
    std::unique_ptr<stbi_uc, ImageDeleter> pixels(
        stbi_load_from_callbacks(&callbacks, &source, &w, &h, &n, 4));
    return to_surface(std::move(pixels), w, h, reason);
}

Surface decode_image(std::span<const std::uint8_t> bytes, std::string* reason) {
    if (!bytes_usable(bytes, reason)) return {};
    int w = 0, h = 0;
    auto pixels = load_from_memory(bytes, w, h);
    return to_surface(std::move(pixels), w, h, reason);
}

// Repeats the failure checks of to_surface, because no surface is built here.
RgbaImage decode_image_rgba(std::span<const std::uint8_t> bytes, std::string* reason) {
    if (!bytes_usable(bytes, reason)) return {};
    int w = 0, h = 0;
    const auto pixels = load_from_memory(bytes, w, h);
    if (!pixels) {
        if (reason) *reason = stbi_failure_reason() ? stbi_failure_reason() : "decode failed";
        return {};
    }
    if (w > Surface::kMaxSide || h > Surface::kMaxSide) {
        if (reason) *reason = "picture too large";
        return {};
    }
    RgbaImage out{w, h, {}};
    // The size_t cast comes before the multiplication, so large sides cannot overflow int; 100 by
    // 50 copies 20,000 bytes.
    out.pixels.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * h * 4);
    return out;
}

Surface decode_image_file(const std::filesystem::path& path, std::string* reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (reason) *reason = "cannot open";
        return {};
    }
    // An empty file reaches bytes_usable and fails with "no data".
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return decode_image(bytes, reason);
}

}  // namespace host
