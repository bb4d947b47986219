/*
 * Builds an uncompressed ZIP archive in memory in one pass. Each entry's local header, name and
 * bytes go straight into the archive. Its central directory record goes into a separate buffer
 * that is appended after the last entry, followed by the end record pointing back to it.
 * common_fields writes the header fields both records share, and put16 and put32 write every
 * number little-endian.
 */
#include "tools/skinc/zip_writer.h"

#include <array>

namespace skinc {

namespace {

// The table-driven CRC-32 that ZIP headers carry. The table is built once, on the first call.
std::uint32_t crc32(const std::vector<std::uint8_t>& data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 is written as 78 56 34 12.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The fields that the local header and the central directory share, from the
// version needed to the extra length. Bit 11 of the flags marks UTF-8 names.
void common_fields(std::vector<std::uint8_t>& out, const ZipEntry& e, std::uint32_t crc) {
    put16(out, 10);      // version needed: 1.0, stored
    put16(out, 0x0800);  // flags: UTF-8 name
    put16(out, 0);       // method: stored
    put16(out, 0);       // time
    put16(out, 0x21);    // date: 1980-01-01
    put32(out, crc);
    put32(out, static_cast<std::uint32_t>(e.data.size()));
    put32(out, static_cast<std::uint32_t>(e.data.size()));
    put16(out, static_cast<std::uint32_t>(e.name.size()));
    put16(out, 0);  // extra length
}

}  // namespace

bool write_stored_zip(const std::vector<ZipEntry>& entries, std::vector<std::uint8_t>& archive,
                      std::string& error) {
    archive.clear();
    // The end record's entry counts are 16-bit. The comma operator sets error and returns false,
    // and archive keeps the entries already written.
    if (entries.size() > 0xFFFF) return error = "too many entries for a ZIP archive", false;
    std::vector<std::uint8_t> directory;
    for (const ZipEntry& e : entries) {
        if (e.name.size() > 0xFFFF)
            return error = "entry name too long: " + e.name.substr(0, 64), false;
        // 30 is the local header's fixed size before the name: 4 signature bytes plus the 26
        // written by common_fields. This check keeps each entry's offset and size within 32-bit
        // fields.
        if (e.data.size() >= 0xFFFFFFFFu ||
            archive.size() + e.data.size() + 30 + e.name.size() >= 0xFFFFFFFFu)
            return error = "the archive would exceed 4 GB at " + e.name, false;
        const std::uint32_t crc = crc32(e.data);
        // Taken before the local header is written, because the directory record must point at its
        // signature.
        const std::uint32_t offset = static_cast<std::uint32_t>(archive.size());
        put32(archive, 0x04034B50);
        common_fields(archive, e, crc);
        archive.insert(archive.end(), e.name.begin(), e.name.end());
        archive.insert(archive.end(), e.data.begin(), e.data.end());

        put32(directory, 0x02014B50);
        put16(directory, 20);  // made by
        common_fields(directory, e, crc);
        put16(directory, 0);  // comment length
        put16(directory, 0);  // disk number
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory.insert(directory.end(), e.name.begin(), e.name.end());
    }
    const std::uint32_t directory_at = static_cast<std::uint32_t>(archive.size());
    archive.insert(archive.end(), directory.begin(), directory.end());
    // End record: zero disk numbers, the entry count twice, the directory's size and offset, then
    // an empty comment.
    put32(archive, 0x06054B50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put32(archive, static_cast<std::uint32_t>(directory.size()));
    put32(archive, directory_at);
    put16(archive, 0);
    return true;
}

}  // namespace skinc
