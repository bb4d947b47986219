#pragma once
// Gathers the picture files of a skin for packing into a stored archive.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/skinc/skin_source.h"
#include "tools/skinc/zip_writer.h"

namespace skinc {

// For each listed picture name N, the files in `folder` that the picture
// loader may ask for: N, its masks N_1 and N_8 and its pre-scaled variants
// N_x2 (with their masks), as .gif, .bmp, .jpg or .png. Entry names keep the
// picture name's folders. False, naming the picture, when a listed picture has
// no colour file at all.
bool gather_pictures(const SkinSource& skin, const std::filesystem::path& folder,
                     std::vector<ZipEntry>& entries, std::string& error);

}  // namespace skinc
