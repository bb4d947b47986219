#pragma once
// The start and end marks of a song, remembered from the last ringtone made of
// it, and the key that ties them to one version of the song's file.
#include <cstdint>
#include <string>

namespace app {

// Seconds from the start of the song; a valid pair has 0 <= start < end.
struct Marks {
    double start = 0;
    double end = 0;
    bool operator==(const Marks&) const = default;
};

// A song's file as it was when its marks were taken: the host path, its size in
// bytes and its modification time in nanoseconds since 1970. A file whose size
// or time differs is another version, and its marks no longer fit.
struct SongKey {
    std::string host_path;
    uint64_t size = 0;
    int64_t mtime_ns = 0;
    bool operator==(const SongKey&) const = default;
};

struct MarkedSong {
    SongKey key;
    Marks marks;
    bool operator==(const MarkedSong&) const = default;
};

// True for marks a ringtone can be made from: finite, 0 <= start < end, and
// no longer than any song we read (a day).
bool marks_valid(const Marks& marks);

}  // namespace app
