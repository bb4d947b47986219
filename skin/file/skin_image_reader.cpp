/*
 * Chooses the bytes of a skin image. It first tries a SkinFile shared with the rest of the load,
 * then a file-backed StoredArchive, and finally the plain file. At each step the first ".skin"
 * entry is preferred, otherwise the whole content is taken. Short reads are logged, and the
 * zero-filled block is still returned.
 */
#include "skin/file/skin_image_reader.h"

#include "platform/services/file_stream.h"
#include "platform/services/log.h"
#include "skin/file/skin_file.h"
#include "skin/file/skin_format.h"
#include "skin/file/stored_archive.h"

namespace skinner {

using format::record_size;
using format::RecordKind;

std::vector<std::uint8_t> read_skin_image(const std::u16string& path) {
    std::vector<std::uint8_t> image;
    // The file read once, shared with the pictures of the same load.
    if (const std::shared_ptr<const SkinFile> file = SkinFile::open(path)) {
        if (const ArchiveEntry* entry = file->find_extension(u"skin")) {
            // An entry over the bound gives an empty image rather than a truncated one.
            if (entry->size > max_skin_image_size) return image;
            file->read(*entry, image);
            // After a short file read, the entry may hold zeros from the unread tail. It is still
            // returned, with a log line.
            if (file->short_read())
                platform::get_log() << "Error: skin [" << path << "] failed to load from archive\n";
            return image;
        }
        // With no ".skin" entry, the whole file is the image, under the same bound.
        if (file->bytes().size() > max_skin_image_size) return image;
        if (file->short_read())
            platform::get_log() << "Error: skin [" << path << "] failed to load\n";
        return file->bytes();
    }
    {
        // Reached when SkinFile::open gave null. This archive seeks into the file, so only the
        // entry's bytes are read, not the whole file.
        StoredArchive archive(path);
        if (const ArchiveEntry* entry = archive.find_extension(u"skin")) {
            if (entry->size > max_skin_image_size) return image;
            if (!archive.read(*entry, image))
                platform::get_log() << "Error: skin [" << path << "] failed to load from archive\n";
            return image;
        }
    }
    // Neither source found a ".skin" entry, so the file itself is read.
    platform::FileStream file;
    if (!file.open(path, platform::FileStream::mode_read)) return image;
    const std::uint32_t size = file.size();
    if (size > max_skin_image_size) return image;
    image.assign(size, 0);
    // Past a short read, the image keeps its full size with zeros.
    if (size != 0 && file.read(image.data(), size) != size)
        platform::get_log() << "Error: skin [" << path << "] failed to load\n";
    return image;
}

std::vector<std::uint8_t> skin_image_from_bytes(std::span<const std::uint8_t> file) {
    StoredArchive archive(file);
    std::vector<std::uint8_t> image;
    // In-memory entries were checked at scan time to lie within `file`. No size bound is applied
    // here.
    if (const ArchiveEntry* entry = archive.find_extension(u"skin")) {
        archive.read(*entry, image);
        return image;
    }
    return std::vector<std::uint8_t>(file.begin(), file.end());
}

// Logs two lines for each of the five listed kinds, ten in all; font records are not listed. Both
// lines carry the same number, for example 20 for PictureNode.
void log_node_sizes() {
    // The record sizes are those of the format; the loader reads records
    // byte by byte, so the in-memory and the stored size are the same number.
    const struct {
        const char* name;
        RecordKind kind;
    } records[] = {{"IntegerNode", RecordKind::integer},
                   {"PointNode", RecordKind::point},
                   {"ColorNode", RecordKind::color},
                   {"StringNode", RecordKind::string},
                   {"PictureNode", RecordKind::picture}};
    platform::TextOutput& log = platform::get_log();
    for (const auto& r : records) {
        log << "sizeof(" << r.name << ")=" << record_size(r.kind) << "\n";
        log << r.name << "::Size=" << record_size(r.kind) << "\n";
    }
}

}  // namespace skinner
