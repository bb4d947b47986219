/*
 * Lists the entries of a ZIP-style archive by walking its local headers from offset 0. read_at
 * serves the walk from either an open file or a memory span. Only back-to-back stored,
 * uncompressed entries are kept, and the first header that is not one ends the scan. find and
 * find_extension search that list, treating both slashes alike and ignoring case. read copies an
 * entry's bytes from its data offset.
 */
#include "skin/file/stored_archive.h"

#include <algorithm>
#include <cstring>

#include "host/core/text.h"
#include "platform/services/file_stream.h"

namespace skinner {

namespace {

// The ZIP local file header signature, read little-endian.
constexpr std::uint32_t local_header_signature = 0x04034B50;
// The fixed part of a local header. The method is at 8, the sizes at 18 and 22, and the name and
// extra lengths at 26 and 28.
constexpr std::uint32_t local_header_size = 30;
constexpr std::uint16_t method_stored = 0;

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t le32(const std::uint8_t* p) {
    // The low half is followed by the high half.
    return static_cast<std::uint32_t>(le16(p)) | static_cast<std::uint32_t>(le16(p + 2)) << 16;
}

bool is_separator(char16_t c) {
    return c == u'/' || c == u'\\';
}

bool same_path(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // '/' and '\\' match each other.
        if (is_separator(a[i]) && is_separator(b[i])) continue;
        if (host::to_lower(a[i]) != host::to_lower(b[i])) return false;
    }
    return true;
}

std::u16string_view extension_of(std::u16string_view name) {
    const std::size_t slash = name.find_last_of(u"/\\");
    const std::size_t dot = name.find_last_of(u'.');
    // A dot before the last separator belongs to a directory. "a.d/b" has no extension, "x.skin"
    // gives "skin", and "x." gives an empty one.
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return {};
    return name.substr(dot + 1);
}

}  // namespace

// Reads `n` bytes at `at` from the file or the memory block; returns how many arrived.
static std::size_t read_at(platform::FileStream* file, std::span<const std::uint8_t> memory,
                           std::uint64_t at, void* buffer, std::size_t n) {
    if (file) {
        // The file stream addresses 4 GB; nothing past that is read.
        if (at > 0xFFFFFFFFu || n > 0xFFFFFFFFu || !file->seek_to(static_cast<std::uint32_t>(at)))
            return 0;
        return file->read(buffer, static_cast<std::uint32_t>(n));
    }
    // From memory, a copy past the end is cut to the bytes that remain.
    if (at >= memory.size()) return 0;
    const std::size_t available = std::min<std::uint64_t>(n, memory.size() - at);
    std::memcpy(buffer, memory.data() + at, available);
    return available;
}

StoredArchive::StoredArchive(const std::u16string& path)
    : file_(std::make_unique<platform::FileStream>()) {
    // An unopenable path leaves no file and an empty span, so there are no entries and every read
    // returns 0.
    if (!file_->open(path, platform::FileStream::mode_read)) {
        file_.reset();
        return;
    }
    scan(file_->size());
}

// memory_ only views the bytes, so the caller must keep them alive while the archive is used.
StoredArchive::StoredArchive(std::span<const std::uint8_t> bytes) : memory_(bytes) {
    scan(bytes.size());
}

StoredArchive::~StoredArchive() = default;

void StoredArchive::scan(std::uint64_t total) {
    std::uint64_t at = 0;
    std::uint8_t header[local_header_size];
    for (;;) {
        // A file too short for a header, or one whose header lacks the signature, yields no
        // entries.
        if (read_at(file_.get(), memory_, at, header, sizeof header) != sizeof header) return;
        if (le32(header) != local_header_signature) return;
        // Version, flags, time, date and CRC are not checked. The method is:
        // an entry whose sizes agree by chance is still no stored entry.
        const std::uint16_t method = le16(header + 8);
        const std::uint32_t compressed = le32(header + 18);
        const std::uint32_t size = le32(header + 22);
        const std::uint16_t name_length = le16(header + 26);
        const std::uint16_t extra_length = le16(header + 28);
        // The name's bytes are read raw, then widened with ansi_to_wide.
        std::string name(name_length, '\0');
        if (read_at(file_.get(), memory_, at + local_header_size, name.data(), name_length) !=
            name_length)
            return;
        // A compressed entry, or one whose two sizes differ, ends the scan. The entries before it
        // stay listed.
        if (compressed != size || method != method_stored) return;
        // The data follows the header, the name and the extra field. For example, a header at 0
        // with a 9-byte name and no extra field puts the data at 39.
        const std::uint64_t data = at + local_header_size + name_length + extra_length;
        // An entry cut short by the end of the file ends the scan too: nothing
        // is ever sized by a claim the file cannot back.
        if (data > total || size > total - data) return;
        entries_.push_back({host::ansi_to_wide(name), data, size});
        // The next header must follow the data directly. Anything else, such as a central
        // directory, fails the signature test and ends the scan.
        at = data + size;
    }
}

const ArchiveEntry* StoredArchive::find(std::u16string_view name) const {
    // With duplicate names, the first in archive order wins.
    for (const ArchiveEntry& entry : entries_)
        if (same_path(entry.name, name)) return &entry;
    return nullptr;
}

const ArchiveEntry* StoredArchive::find_extension(std::u16string_view extension) const {
    for (const ArchiveEntry& entry : entries_)
        if (same_path(extension_of(entry.name), extension)) return &entry;
    return nullptr;
}

bool StoredArchive::read(const ArchiveEntry& entry, std::vector<std::uint8_t>& out) {
    // out is zero-filled to the entry's size first, so a short read leaves zeros and returns
    // false.
    out.assign(entry.size, 0);
    if (entry.size == 0) return true;
    return read_at(file_.get(), memory_, entry.data_offset, out.data(), out.size()) == out.size();
}

std::optional<std::vector<std::uint8_t>> StoredArchive::read(std::u16string_view name) {
    const ArchiveEntry* entry = find(name);
    std::vector<std::uint8_t> bytes;
    // Gives nothing for an unknown name or a short read.
    if (!entry || !read(*entry, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace skinner
