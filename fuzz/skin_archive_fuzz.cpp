// The skin loader over a stored ZIP archive: the entry scan, then the skin
// image found in it (or the whole file when there is none).
#include <cstddef>
#include <cstdint>

#include "fuzz/skin_fuzz_exercise.h"
#include "skin/file/skin_image_reader.h"
#include "skin/file/stored_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skinner::StoredArchive archive(std::span<const std::uint8_t>(data, size));
    for (const skinner::ArchiveEntry& entry : archive.entries()) {
        std::vector<std::uint8_t> bytes;
        archive.read(entry, bytes);
        archive.find(entry.name);
    }
    exercise_skin(skinner::skin_image_from_bytes({data, size}));
    return 0;
}
