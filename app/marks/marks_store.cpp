#include "app/marks/marks_store.h"

#include <algorithm>

#include "app/marks/marks_file.h"
#include "app/settings/settings_path.h"
#include "host/fs/atomic_file.h"
#include "host/fs/device_path.h"
#include "host/fs/file.h"
#include "host/fs/file_attributes.h"

namespace app {
namespace {

// The key of the song's file as it is now; nothing for a folder or a file
// that cannot be reached.
std::optional<SongKey> key_of(std::u16string_view song) {
    if (song.empty()) return std::nullopt;
    const std::filesystem::path host_path = host::to_host_path(song);
    const host::FileStatus status = host::host_file_status(host_path);
    if (status.attributes == host::INVALID_FILE_ATTRIBUTES ||
        (status.attributes & host::FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return SongKey{host_path.string(), status.size, status.last_write_time};
}

std::vector<MarkedSong>::iterator find_path(std::vector<MarkedSong>& songs,
                                            const std::string& host_path) {
    return std::find_if(songs.begin(), songs.end(),
                        [&](const MarkedSong& s) { return s.key.host_path == host_path; });
}

// At most one byte more than the store ever writes, so that a huge file costs
// no more than that to refuse.
bool read_bounded(const std::u16string& path, std::string& text, bool& missing) {
    host::File file;
    missing = false;
    if (!file.open(path, host::File::Access::read, host::File::Disposition::open_existing)) {
        missing = host::file_attributes(path) == host::INVALID_FILE_ATTRIBUTES;
        return false;
    }
    text.clear();
    char buffer[64 * 1024];
    while (text.size() <= kMaxMarksFileBytes) {
        const int64_t n = file.read(buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return false;
}

}  // namespace

std::u16string marks_file_path() {
    std::u16string path = settings_path();
    return path.substr(0, path.find_last_of(u'\\') + 1) + u"Marks.txt";
}

bool MarksStore::load() {
    songs_.clear();
    std::string text;
    bool missing = false;
    if (!read_bounded(file_, text, missing)) return missing;
    songs_ = parse_marks_file(text);
    return true;
}

bool MarksStore::save() {
    return host::write_file_atomically(host::to_host_path(file_), format_marks_file(songs_));
}

std::optional<Marks> MarksStore::find(std::u16string_view song) {
    const std::optional<SongKey> key = key_of(song);
    if (!key) return std::nullopt;
    auto it = find_path(songs_, key->host_path);
    if (it == songs_.end()) return std::nullopt;
    if (it->key != *key) {
        songs_.erase(it);  // another version of the song: its marks no longer fit
        return std::nullopt;
    }
    // Now the most recently used.
    std::rotate(it, it + 1, songs_.end());
    return songs_.back().marks;
}

bool MarksStore::remember(std::u16string_view song, const Marks& marks) {
    std::optional<SongKey> key = key_of(song);
    if (!key || !marks_valid(marks) || key->host_path.size() > kMaxSongPathBytes) return false;
    auto it = find_path(songs_, key->host_path);
    if (it != songs_.end()) songs_.erase(it);
    songs_.push_back({std::move(*key), marks});
    if (songs_.size() > kMaxMarkedSongs)
        songs_.erase(songs_.begin(), songs_.end() - static_cast<std::ptrdiff_t>(kMaxMarkedSongs));
    return true;
}

}  // namespace app
