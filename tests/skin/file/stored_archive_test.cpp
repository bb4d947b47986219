/*
 * Checks that a skin image reads the same whether it is a plain file or an uncompressed (stored)
 * entry in a ZIP archive, and that StoredArchive finds entries by path regardless of case and
 * slash style. The fixture compiles one small skin, writes the bytes under test to the skin path
 * in a scratch home and reads them back through read_skin_image. Archives come from stored_zip and
 * are then altered at ZIP local-header offsets. Every altered archive must fall back to returning
 * the raw file bytes, which do not form a valid image.
 */
#include "skin/file/stored_archive.h"

#include <gtest/gtest.h>

#include "skin/file/skin_image.h"
#include "skin/file/skin_image_reader.h"
#include "skin/test_skins.h"

namespace {

using skin_tests::stored_zip;
using skin_tests::write_bytes;
using skinner::SkinImage;
using skinner::StoredArchive;

// The smallest skin source the fixture compiles: one form with a size, which is enough for
// SkinImage to call the result valid.
const char* const kSource =
    R"({"version": "Tunelathe_1.1", "forms": {"FormMain": {"properties": {"Size": [240, 320]}}}})";

std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

// Turns the stored entry at `header` into one that claims compression.
void mark_compressed(std::vector<std::uint8_t>& zip, std::size_t header, bool keep_sizes) {
    zip[header + 8] = 8;                     // method: deflate
    if (!keep_sizes) zip[header + 18] ^= 1;  // compressed size differs
}

class StoredArchiveTest : public ::testing::Test {
protected:
    testing_support::IsolatedHome home;
    std::vector<std::uint8_t> image = skin_tests::compile_skin(kSource);

    // Writes the bytes where the loader looks, then reads them back through the device path
    // /skins/default.skin, which names that same file under the scratch home.
    std::vector<std::uint8_t> load(const std::vector<std::uint8_t>& file) {
        write_bytes(home.root() / "skins" / "default.skin", file);
        return skinner::read_skin_image(u"/skins/default.skin");
    }
};

TEST_F(StoredArchiveTest, PlainSkinAndStoredArchiveGiveTheSameImage) {
    // Only the second entry is the skin. The reader skips readme.txt, matches DEFAULT.SKIN despite
    // its folder and upper case, and takes it rather than the later .skin entry.
    const std::vector<std::uint8_t> zip = stored_zip({{"readme.txt", bytes_of("not a skin")},
                                                      {"Skins/DEFAULT.SKIN", image},
                                                      {"later.skin", bytes_of("x")}});
    EXPECT_EQ(load(image), image);
    EXPECT_EQ(load(zip), image);
    EXPECT_TRUE(SkinImage(load(zip)).valid());
    // The same scan over bytes in memory.
    EXPECT_EQ(skinner::skin_image_from_bytes(zip), image);
}

TEST_F(StoredArchiveTest, CompressedOrCutEntriesFallBackToThePlainFileWhichIsInvalid) {
    const std::vector<std::uint8_t> zip = stored_zip({{"default.skin", image}});
    const std::size_t second = 30 + 4 + 3;  // after "a.txt" with 3 bytes of data
    const std::vector<std::uint8_t> two =
        stored_zip({{"a.txt", bytes_of("abc")}, {"default.skin", image}});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"deflated skin entry",
         [&] {
             auto z = zip;
             // Method set to deflate and the compressed size off by one, so the entry has two
             // reasons to be refused.
             mark_compressed(z, 0, false);
             return z;
         }()},
        {"deflated entry whose sizes agree",
         [&] {
             auto z = zip;
             // Only the method byte changes, so the refusal must come from the method alone.
             mark_compressed(z, 0, true);
             return z;
         }()},
        {"compressed entry before the skin",
         [&] {
             auto z = two;
             // The compressed entry is not the skin, yet the scan gives up there and never reaches
             // default.skin behind it.
             mark_compressed(z, 0, false);
             return z;
         }()},
        {"archive cut inside the skin entry",
         [&] {
             auto z = two;
             // Ends the file inside the skin entry's data, so the size in its header runs past the
             // end of the file.
             z.resize(second + 30 + 12 + 100);
             return z;
         }()},
        {"huge claimed entry size",
         [&] {
             auto z = zip;
             // Bytes 18 and 22 are the low bytes, and 21 and 25 the high bytes, of the
             // little-endian compressed and uncompressed sizes. 0x7F on top makes each claim at
             // least 0x7F0000FF bytes, far more than the file holds.
             z[22] = z[18] = 0xFF;
             z[25] = z[21] = 0x7F;
             return z;
         }()},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> loaded = load(c.file);
        EXPECT_EQ(loaded, c.file) << c.what;  // read as a plain file
        // Raw archive bytes are not a skin image, so a failed scan shows up as an invalid image.
        EXPECT_FALSE(SkinImage(loaded).valid()) << c.what;
    }
    // The same two-entry archive, left intact, does yield the skin, so each failure above comes
    // from its edit.
    EXPECT_EQ(load(two), image);
}

TEST_F(StoredArchiveTest, EntriesAreFoundIgnoringCaseAndSlashStyle) {
    const std::vector<std::uint8_t> zip = stored_zip({{"pics/Btn.BMP", bytes_of("bitmap")},
                                                      {"empty.gif", {}},
                                                      {"pics/btn.bmp", bytes_of("second")}});
    write_bytes(home.root() / "s.zip", zip);
    StoredArchive archive(u"/s.zip");
    ASSERT_EQ(archive.entries().size(), 3u);
    // Backslash and case differ from both stored names, and of the two equal names the first wins.
    EXPECT_EQ(archive.read(u"PICS\\btn.bmp"), bytes_of("bitmap"));  // the first match
    EXPECT_EQ(archive.read(u"empty.gif"), std::vector<std::uint8_t>{});
    // A bare file name does not match an entry inside a folder: the whole path must match.
    EXPECT_EQ(archive.read(u"btn.bmp"), std::nullopt);
    EXPECT_EQ(archive.find_extension(u"bmp")->name, u"pics/Btn.BMP");

    StoredArchive memory(zip);
    ASSERT_EQ(memory.entries().size(), 3u);
    // An archive built from bytes in memory lays out its entries at the same offsets as one read
    // from the file.
    EXPECT_EQ(memory.entries()[2].data_offset, archive.entries()[2].data_offset);

    // A missing archive, an empty skin file and a missing skin file give no entries or empty
    // bytes, not errors.
    EXPECT_TRUE(StoredArchive(u"/missing.zip").entries().empty());
    EXPECT_TRUE(load({}).empty());
    EXPECT_TRUE(skinner::read_skin_image(u"/no/such.skin").empty());
}

}  // namespace
