/*
 * Reads an ID3v1 tag from the end of a file. read loads the file's last bytes, and parse scans
 * them from the back for the last "TAG" that has room for its fields, then turns each fixed-width
 * field into text.
 */
#include "audio/mp3/id3v1_tag.h"

#include <algorithm>
#include <vector>

#include "platform/services/file_stream.h"

namespace audio {

namespace {

// Title, artist and album (30 bytes each), year (4), comment (30) and genre (1): 30 + 30 + 30 + 4
// + 30 + 1 = 125.
constexpr size_t kFieldsSize = 125;
constexpr uint32_t kSearchSize = 1000;

std::string field(const uint8_t* bytes, size_t size) {
    size_t end = size;
    while (end > 0 && (bytes[end - 1] == 0 || bytes[end - 1] == ' ')) --end;
    std::string text(reinterpret_cast<const char*>(bytes), end);
    // For example, "Ab\0x  " is trimmed to "Ab\0x" and then cut to "Ab".
    return text.substr(0, text.find('\0'));
}

}  // namespace

bool Id3v1Tag::parse(const uint8_t* tail, size_t size) {
    if (size < 3 + kFieldsSize) return false;
    // A "TAG" too close to the end (inside a title, say) cannot be the tag.
    for (size_t at = size - 3 - kFieldsSize + 1; at-- > 0;) {
        if (tail[at] != 'T' || tail[at + 1] != 'A' || tail[at + 2] != 'G') continue;
        const uint8_t* f = tail + at + 3;
        title = field(f, 30);
        artist = field(f + 30, 30);
        album = field(f + 60, 30);
        year = field(f + 90, 4);
        comment = field(f + 94, 30);
        // The track sits in the comment's last byte, and only counts when the byte before it is 0.
        track = (f[122] == 0 && f[123] != 0) ? f[123] : 0;
        genre = f[124];
        return true;
    }
    return false;
}

bool Id3v1Tag::read(const std::u16string& path) {
    platform::FileStream file;
    file.open(path, 0);
    if (!file.is_open()) return false;
    const uint32_t size = file.size();
    const uint32_t n = std::min(size, kSearchSize);
    std::vector<uint8_t> tail(n);
    if (!file.seek_to(size - n) || file.read(tail.data(), n) != n) return false;
    return parse(tail.data(), tail.size());
}

}  // namespace audio
