/*
 * Builds inputs for skin tests: compile_skin runs a skin source through skinc's reader and writer
 * and returns the compiled image, solid_bmp makes a one-colour 24-bit BMP in memory, and
 * stored_zip packs entries with skinc's stored ZIP writer. Failures are reported through
 * ADD_FAILURE, so the test goes on and gets whatever bytes were produced.
 */
#pragma once
// Helpers for skin tests: compile a skin source with skinc's compiler, write a
// tiny BMP picture, pack files into a stored ZIP.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"
#include "tools/skinc/skin_source.h"
#include "tools/skinc/skin_writer.h"
#include "tools/skinc/source_reader.h"
#include "tools/skinc/zip_writer.h"

namespace skin_tests {

// Because of the short-circuit, write_skin runs only after read_source succeeded; either failure
// leaves its message in error and the image is returned as it stands.
inline std::vector<std::uint8_t> compile_skin(std::string_view source) {
    skinc::SkinSource skin;
    std::string error;
    std::vector<std::uint8_t> image;
    if (!skinc::read_source(source, "test.json", skin, error) ||
        !skinc::write_skin(skin, image, error))
        ADD_FAILURE() << error;
    return image;
}

inline std::string as_string(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline void write_bytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    testing_support::write_file(p, as_string(bytes));
}

// A 24-bit bottom-up BMP of one colour.
inline std::vector<std::uint8_t> solid_bmp(int width, int height, std::uint8_t r, std::uint8_t g,
                                           std::uint8_t b) {
    // Each BMP row is padded to a multiple of 4 bytes: width 5 gives 15 bytes of pixels, and (15 +
    // 3) / 4 * 4 rounds that up to 16.
    const std::uint32_t row = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t pixels = row * static_cast<std::uint32_t>(height);
    // The 54 bytes of file and info headers come before the pixel data, and the zero fill leaves
    // unwritten header fields and row padding at zero.
    std::vector<std::uint8_t> out(54 + pixels, 0);
    // Stores v little-endian, lowest byte first, at byte offset at.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<std::uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    out[26] = 1;
    out[28] = 24;
    put32(34, pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are laid out from the bottom up, and each pixel is stored as blue, green, red.
            const std::size_t at = 54 + y * row + x * 3;
            out[at] = b;
            out[at + 1] = g;
            out[at + 2] = r;
        }
    return out;
}

inline std::vector<std::uint8_t> stored_zip(const std::vector<skinc::ZipEntry>& entries) {
    std::vector<std::uint8_t> archive;
    std::string error;
    if (!skinc::write_stored_zip(entries, archive, error)) ADD_FAILURE() << error;
    return archive;
}

}  // namespace skin_tests
