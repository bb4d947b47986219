#pragma once
// PeakCache: the exact peaks of songs analysed before, one small file per
// song in $XDG_CACHE_HOME/tunelathe/ (~/.cache/tunelathe/ without it), so a
// song chosen again shows its overview at once.
//
// A cache file belongs to one host file as it was: its path, size and
// modification time, and to one scale of pairs. It is written whole or not at
// all (temporary file, flush, rename). Its layout, little-endian:
//   "TLPEAKS\0", u32 version, u32 path bytes, u64 file size,
//   i64 modification time (ns), u32 rate, i64 pairs per second, i64 whole
//   samples (0 or 1),
//   u32 pairs, the path (UTF-8), the pairs (min, max as int8), and a u64
//   FNV-1a checksum of everything before it.
// A file that is damaged, cut short, of another version or of another key is
// ignored (and replaced by the next store); every count is checked against
// the file's size before anything is read. The folder is kept under a total
// size; the files used least recently go first.
//
// Threads: any; each call opens its files itself.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/peaks/peak_track.h"

namespace audio {

struct PeakCacheKey {
    std::string host_path;  // absolute
    uint64_t size = 0;
    int64_t mtime_ns = 0;
    int64_t pairs_per_second = 100;
    bool whole_samples = false;  // see PeakScale::of
    bool operator==(const PeakCacheKey&) const = default;

    // The key of the file as it is now; nothing when it cannot be read.
    static std::optional<PeakCacheKey> of(const std::filesystem::path& host_file,
                                          int64_t pairs_per_second, bool whole_samples);
};

struct CachedPeaks {
    int32_t sample_rate = 0;
    std::vector<PeakPair> pairs;
};

class PeakCache {
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr uint64_t kDefaultLimit = 20 * 1024 * 1024;
    // No song has more pairs than this (a day at 100 a second).
    static constexpr uint32_t kMaxPairs = 24 * 3600 * 100;

    // The folder from the environment.
    PeakCache();
    PeakCache(std::filesystem::path folder, uint64_t limit_bytes);

    std::optional<CachedPeaks> load(const PeakCacheKey& key) const;
    // False when the file could not be written.
    bool store(const PeakCacheKey& key, const CachedPeaks& peaks) const;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file_for(const PeakCacheKey& key) const;

    // The bytes of a cache file, and their reading; exposed for tests and the fuzzer.
    static std::string encode(const PeakCacheKey& key, const CachedPeaks& peaks);
    static std::optional<CachedPeaks> decode(const std::string& bytes, const PeakCacheKey& key);

private:
    void trim() const;

    std::filesystem::path folder_;
    uint64_t limit_;
};

}  // namespace audio
