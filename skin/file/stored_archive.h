#pragma once
// A ZIP archive whose entries are stored uncompressed: the optional container
// around a skin and its pictures. Only the local file headers are read, in
// order from the start of the file; the central directory is never consulted.
// The scan stops at the first entry that is compressed, at a bad signature and
// at any short read, so a file that is not an archive simply has no entries.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FileStream;
}  // namespace platform

namespace skinner {

struct ArchiveEntry {
    std::u16string name;            // as stored, from the ANSI code page
    std::uint64_t data_offset = 0;  // first data byte within the archive
    std::uint32_t size = 0;         // stored size (equal to the uncompressed size)
};

class StoredArchive {
public:
    // Scans the file at `path` (a device path; its macros are expanded). A
    // missing file, or one that is not a stored archive, has no entries.
    explicit StoredArchive(const std::u16string& path);
    // Scans bytes held in memory; they must outlive the archive.
    explicit StoredArchive(std::span<const std::uint8_t> bytes);
    ~StoredArchive();
    StoredArchive(const StoredArchive&) = delete;
    StoredArchive& operator=(const StoredArchive&) = delete;

    const std::vector<ArchiveEntry>& entries() const { return entries_; }

    // The first entry whose name equals `name`, ignoring ASCII case and
    // whether "/" or "\" separates folders; null when there is none.
    const ArchiveEntry* find(std::u16string_view name) const;

    // The first entry whose extension (the text after the last "." that
    // follows the last separator) equals `extension` ignoring case.
    const ArchiveEntry* find_extension(std::u16string_view extension) const;

    // Reads an entry's bytes into `out`, sized to the entry. Returns false when
    // fewer bytes arrive; the rest of `out` is then zero.
    bool read(const ArchiveEntry& entry, std::vector<std::uint8_t>& out);

    // The bytes of the entry named as for find(); nothing when the archive has
    // no such entry or it cannot be read whole.
    std::optional<std::vector<std::uint8_t>> read(std::u16string_view name);

private:
    void scan(std::uint64_t total);

    std::unique_ptr<platform::FileStream> file_;
    std::span<const std::uint8_t> memory_;
    std::vector<ArchiveEntry> entries_;
};

}  // namespace skinner
