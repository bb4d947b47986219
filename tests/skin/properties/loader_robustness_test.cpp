// Replays skins that once broke the loader (kept from fuzzing) and the fuzz
// seeds through everything the loader and the queries do with an image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/skin_fuzz_exercise.h"
#include "skin/file/skin_image_reader.h"
#include "skin/file/stored_archive.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, in binary mode so no line endings are translated.
std::vector<std::uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each kept file is fed three ways: to exercise_skin as raw bytes, as a stored archive whose
// listed entries must all read back, and as a skin image built from the bytes.
TEST(SkinLoaderRobustness, KeptInputsLoadWithoutFault) {
    testing_support::IsolatedHome home;
    int replayed = 0;
    for (const fs::path& folder : {fs::path(TL_FIXTURES_DIR) / "skin_loader",
                                   fs::path(TL_SOURCE_DIR) / "fuzz/corpus/skin_image",
                                   fs::path(TL_SOURCE_DIR) / "fuzz/corpus/skin_archive"}) {
        // Absent folders are skipped; the final check makes sure at least one file was replayed,
        // so the test cannot pass on no input.
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            // Names the replayed file in any failure below.
            SCOPED_TRACE(e.path().string());
            const std::vector<std::uint8_t> bytes = read_bytes(e.path());
            exercise_skin(bytes);
            skinner::StoredArchive archive(bytes);
            for (const skinner::ArchiveEntry& entry : archive.entries()) {
                std::vector<std::uint8_t> data;
                EXPECT_TRUE(archive.read(entry, data));
            }
            exercise_skin(skinner::skin_image_from_bytes(bytes));
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
