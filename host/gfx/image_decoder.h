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

}  // namespace host
