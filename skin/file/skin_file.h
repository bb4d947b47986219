#pragma once
// One read of a skin file: its bytes in memory and the stored-archive entries
// found in them. Loading a skin reads its image and then every picture from
// the same file; held open (a shared pointer kept) for the whole load, the
// file is read and scanned once instead of once per picture. Nothing is kept
// once the last holder lets go, so a later load sees the file as it is then.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/file/stored_archive.h"

namespace skinner {

class SkinFile {
public:
    // The file at `path` (a device path with macros), shared with whoever
    // holds it already; null when it cannot be opened or is larger than
    // max_size(), so that the caller reads it from the file as before.
    static std::shared_ptr<const SkinFile> open(const std::u16string& path);
    // Far beyond any real skin and its pictures.
    static constexpr std::uint32_t max_size() { return 256u << 20; }

    const std::u16string& path() const { return path_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Fewer bytes arrived than the file's size; the rest are zero.
    bool short_read() const { return short_read_; }
    // The stored-archive entries of the bytes (none when it is no archive).
    const std::vector<ArchiveEntry>& entries() const { return archive_.entries(); }
    const ArchiveEntry* find_extension(std::u16string_view extension) const {
        return archive_.find_extension(extension);
    }
    // The bytes of an entry, as StoredArchive::read; safe from any thread.
    std::optional<std::vector<std::uint8_t>> read(std::u16string_view name) const;
    void read(const ArchiveEntry& entry, std::vector<std::uint8_t>& out) const;

    SkinFile(std::u16string path, std::vector<std::uint8_t> bytes, bool short_read);
    SkinFile(const SkinFile&) = delete;
    SkinFile& operator=(const SkinFile&) = delete;

private:
    std::u16string path_;
    std::vector<std::uint8_t> bytes_;
    bool short_read_ = false;
    // Over bytes_, which never move. Reading from memory changes nothing in
    // it, so the const readers share it.
    mutable StoredArchive archive_;
};

}  // namespace skinner
