#pragma once
// The marks of every song a ringtone was saved from, so that opening the song
// again offers them. The last kMaxMarkedSongs songs are kept; remembering one
// more drops the one used least recently (found or remembered). Marks belong
// to one version of a song's file: when its size or modification time has
// changed, find() forgets them.
//
// The store lives in memory; load() reads the file and save() replaces it in
// one step (a temporary file beside it, synced, then renamed over it), so a
// failed save or a kill midway keeps the old file. The file's format and how
// little it trusts its bytes: marks_file.h. User-interface thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/marks/marks.h"

namespace app {

// "Marks.txt" beside the settings file, as a device path (the configuration
// folder is made when missing).
std::u16string marks_file_path();

class MarksStore {
public:
    explicit MarksStore(std::u16string file = marks_file_path()) : file_(std::move(file)) {}

    // Replaces the songs in memory with the file's. A missing, damaged or
    // foreign file gives no songs; false only when an existing file could not
    // be read (or is beyond any file the store writes).
    bool load();
    // Replaces the file with the songs in memory; false (the old file kept)
    // when that fails.
    bool save();

    // The marks of the song (a device path), or nothing when none are kept or
    // the file changed since (which forgets them) or cannot be reached.
    std::optional<Marks> find(std::u16string_view song);
    // Keeps the marks for the song as its file is now; false when the file
    // cannot be reached or the marks are not valid (marks_valid).
    bool remember(std::u16string_view song, const Marks& marks);

    // Least recently used first.
    const std::vector<MarkedSong>& songs() const { return songs_; }
    const std::u16string& file() const { return file_; }

private:
    std::u16string file_;
    std::vector<MarkedSong> songs_;
};

}  // namespace app
