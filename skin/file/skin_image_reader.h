#pragma once
// Reads a skin image from its file: the first ".skin" entry of a stored
// archive, or else the whole file. Logs the loader's diagnostics.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace skinner {

// The image at `path` (a device path with macros). A missing file gives an
// empty image; a short read logs it and keeps the block at its full size,
// zero past what arrived. Files beyond max_skin_image_size read as empty.
std::vector<std::uint8_t> read_skin_image(const std::u16string& path);

// The same choice over bytes already in memory: the first ".skin" entry when
// `file` is a stored archive that has one, else `file` itself.
std::vector<std::uint8_t> skin_image_from_bytes(std::span<const std::uint8_t> file);

// A skin addresses its image with 32-bit offsets; far beyond any real skin,
// this bound keeps a stray huge file from being read into memory whole.
constexpr std::uint32_t max_skin_image_size = 256u << 20;

// The ten lines with the sizes of the property records, which every load logs.
void log_node_sizes();

}  // namespace skinner
