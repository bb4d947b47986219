/*
 * Reads a skin file whole into memory and scans it once as a stored archive. open() keeps the last
 * loaded path and a weak pointer to its SkinFile under a mutex. A second open of the same path,
 * while any holder remains, gets the same object instead of reading the file again.
 */
#include "skin/file/skin_file.h"

#include <mutex>

#include "platform/services/file_stream.h"

namespace skinner {

namespace {

// The file being loaded, while someone holds it.
std::mutex cache_lock;
std::u16string cached_path;
std::weak_ptr<const SkinFile> cached;

}  // namespace

// archive_ is declared after bytes_, so it is built over the vector already moved into place.
SkinFile::SkinFile(std::u16string path, std::vector<std::uint8_t> bytes, bool short_read)
    : path_(std::move(path)),
      bytes_(std::move(bytes)),
      short_read_(short_read),
      archive_(std::span<const std::uint8_t>(bytes_)) {}

std::shared_ptr<const SkinFile> SkinFile::open(const std::u16string& path) {
    std::lock_guard guard(cache_lock);
    if (path == cached_path)
        if (std::shared_ptr<const SkinFile> held = cached.lock()) return held;
    platform::FileStream file;
    if (!file.open(path, platform::FileStream::mode_read)) return nullptr;
    const std::uint32_t size = file.size();
    if (size > max_size()) return nullptr;
    std::vector<std::uint8_t> bytes(size, 0);
    // An empty file is never read. After a short read, the unread tail stays zero.
    const bool short_read = size != 0 && file.read(bytes.data(), size) != size;
    auto loaded = std::make_shared<const SkinFile>(path, std::move(bytes), short_read);
    // Only one path is remembered; opening another path replaces it.
    cached_path = path;
    cached = loaded;
    return loaded;
}

std::optional<std::vector<std::uint8_t>> SkinFile::read(std::u16string_view name) const {
    return archive_.read(name);
}

void SkinFile::read(const ArchiveEntry& entry, std::vector<std::uint8_t>& out) const {
    archive_.read(entry, out);
}

}  // namespace skinner
