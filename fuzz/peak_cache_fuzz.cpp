// The peak cache's file reader on arbitrary bytes: once as they come (the
// checksum refuses nearly all of them), and once resealed with a valid
// checksum and the key the bytes themselves name, so the counts and the pairs
// behind the header are reached too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/peaks/peak_cache.h"

namespace {

uint64_t read_le(const std::string& s, size_t at, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n && at + i < s.size(); ++i)
        v |= uint64_t(uint8_t(s[at + i])) << (8 * i);
    return v;
}

void reseal(std::string& bytes) {
    if (bytes.size() < 8) return;
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i + 8 < bytes.size(); ++i) h = (h ^ uint8_t(bytes[i])) * 1099511628211ull;
    for (size_t i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = char(h >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    audio::PeakCacheKey key;
    key.host_path = "/music/song.mp3";
    audio::PeakCache::decode(bytes, key);

    // The key as the header states it.
    const uint64_t path_bytes = read_le(bytes, 12, 4);
    key.size = read_le(bytes, 16, 8);
    key.mtime_ns = static_cast<int64_t>(read_le(bytes, 24, 8));
    key.pairs_per_second = static_cast<int64_t>(read_le(bytes, 36, 8));
    key.whole_samples = read_le(bytes, 44, 8) == 1;
    key.host_path =
        path_bytes < 4096 && 56 + path_bytes <= bytes.size() ? bytes.substr(56, path_bytes) : "";
    reseal(bytes);
    if (auto peaks = audio::PeakCache::decode(bytes, key)) {
        // What was read must encode back to the same bytes.
        if (audio::PeakCache::encode(key, *peaks) != bytes) __builtin_trap();
    }
    return 0;
}
