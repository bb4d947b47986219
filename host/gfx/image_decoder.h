#pragma once
// Decodes GIF (first frame), BMP, JPEG and PNG pictures into surfaces
// compatible with the screen (XRGB8888; any alpha channel is dropped). Pictures
// larger than 10,000 pixels on a side are refused. Every failure gives an
// empty surface and, when asked for, a short reason.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "host/gfx/surface.h"

namespace host {

// Where the decoder pulls its bytes from (a file, or one entry of an archive).
class ImageSource {
public:
    virtual ~ImageSource() = default;
    // Reads up to n bytes; returns how many arrived (0 at the end or on error).
    virtual std::size_t read(void* buffer, std::size_t n) = 0;
    // Moves the read position by n bytes (negative: backwards).
    virtual void skip(std::int64_t n) = 0;
    virtual bool at_end() = 0;
};

Surface decode_image(ImageSource& source, std::string* reason = nullptr);
Surface decode_image(std::span<const std::uint8_t> bytes, std::string* reason = nullptr);
Surface decode_image_file(const std::filesystem::path& path, std::string* reason = nullptr);

// The same pictures with their alpha kept, for the tools and icons that need
// it: `pixels` holds width * height RGBA quadruples, row after row (straight,
// not premultiplied; a picture without alpha is opaque). Empty on failure.
struct RgbaImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
};
RgbaImage decode_image_rgba(std::span<const std::uint8_t> bytes, std::string* reason = nullptr);

}  // namespace host
