/*
 * Keeps one cache file of exact peaks per host path: the key's path is hashed into the file name,
 * and encode() writes the header, path, pairs and checksum that decode() checks in the reverse
 * order. load() reads a bounded file, decodes it against the key and touches its modification
 * time. store() writes the file in one step and then trim() deletes the oldest files until the
 * folder fits its limit.
 */
#include "audio/peaks/peak_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "host/fs/atomic_file.h"

namespace audio {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'T', 'L', 'P', 'E', 'A', 'K', 'S', '\0'};
// The fixed header from the magic to the pair count: 8 + 4 + 4 + 8 + 8 + 4 + 8 + 8 + 4 = 56 bytes.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8 + 4 + 8 + 8 + 4;
constexpr uint32_t kMaxPathBytes = 4096;
constexpr const char* kSuffix = ".peaks";

uint64_t fnv1a(const void* data, size_t n) {
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Appends v little-endian, the low byte first; a negative integer goes in as its two's complement
// bits.
template <class T>
void put(std::string& out, T v) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((uint64_t(v) >> (8 * i)) & 0xFF));
}

// Reads T little-endian at `at` and moves `at` past it; it does no bounds check, so the caller
// must have checked the string's size first.
template <class T>
T get(const std::string& in, size_t& at) {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(uint8_t(in[at + i])) << (8 * i);
    at += sizeof(T);
    return static_cast<T>(v);
}

// XDG_CACHE_HOME counts only when it is an absolute path; an unset or empty HOME falls back to
// /tmp.
fs::path default_folder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return fs::path(cache) / "tunelathe";
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr && home[0] != '\0' ? home : "/tmp") / ".cache" / "tunelathe";
}

}  // namespace

std::optional<PeakCacheKey> PeakCacheKey::of(const fs::path& host_file, int64_t pairs_per_second,
                                             bool whole_samples) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(host_file, ec);
    struct stat st {};
    // Anything that is not a regular file, such as a folder or a missing path, has no key.
    if (ec || ::stat(absolute.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    PeakCacheKey key;
    key.host_path = absolute.lexically_normal().string();
    key.size = static_cast<uint64_t>(st.st_size);
    // Seconds and nanoseconds are folded into one count, so a rewrite within the same second still
    // changes the key.
    key.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    key.pairs_per_second = pairs_per_second;
    key.whole_samples = whole_samples;
    return key;
}

PeakCache::PeakCache() : PeakCache(default_folder(), kDefaultLimit) {}

PeakCache::PeakCache(fs::path folder, uint64_t limit_bytes)
    : folder_(std::move(folder)), limit_(limit_bytes) {}

// The name hashes only the path, so another size, time or scale of the same song maps to the same
// file. A store then replaces it, and decode() rejects a file whose stored key differs, including
// two paths whose hashes collide.
fs::path PeakCache::file_for(const PeakCacheKey& key) const {
    char name[32];
    std::snprintf(
        name, sizeof(name), "%016llx",
        static_cast<unsigned long long>(fnv1a(key.host_path.data(), key.host_path.size())));
    return folder_ / (std::string(name) + kSuffix);
}

std::string PeakCache::encode(const PeakCacheKey& key, const CachedPeaks& peaks) {
    std::string out(kMagic, sizeof(kMagic));
    put<uint32_t>(out, kVersion);
    put<uint32_t>(out, static_cast<uint32_t>(key.host_path.size()));
    put<uint64_t>(out, key.size);
    put<int64_t>(out, key.mtime_ns);
    put<uint32_t>(out, static_cast<uint32_t>(peaks.sample_rate));
    put<int64_t>(out, key.pairs_per_second);
    put<int64_t>(out, key.whole_samples ? 1 : 0);
    put<uint32_t>(out, static_cast<uint32_t>(peaks.pairs.size()));
    out += key.host_path;
    for (const PeakPair& p : peaks.pairs) {
        out.push_back(static_cast<char>(p.min));
        out.push_back(static_cast<char>(p.max));
    }
    // The checksum covers every byte written before it, header and path included.
    put<uint64_t>(out, fnv1a(out.data(), out.size()));
    return out;
}

std::optional<CachedPeaks> PeakCache::decode(const std::string& bytes, const PeakCacheKey& key) {
    // Checking the minimum size first lets the header reads below stay within the string.
    if (bytes.size() < kHeaderBytes + 8 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
        return std::nullopt;
    size_t at = sizeof(kMagic);
    if (get<uint32_t>(bytes, at) != kVersion) return std::nullopt;
    const auto path_bytes = get<uint32_t>(bytes, at);
    const auto size = get<uint64_t>(bytes, at);
    const auto mtime = get<int64_t>(bytes, at);
    const auto rate = get<uint32_t>(bytes, at);
    const auto pps = get<int64_t>(bytes, at);
    const auto whole = get<int64_t>(bytes, at);
    const auto count = get<uint32_t>(bytes, at);
    if (path_bytes > kMaxPathBytes || count > kMaxPairs || rate == 0 || rate > 1000000)
        return std::nullopt;
    // Every count against the real size before any of them is used.
    if (bytes.size() != kHeaderBytes + path_bytes + 2 * uint64_t{count} + 8) return std::nullopt;
    size_t sum_at = bytes.size() - 8;
    if (get<uint64_t>(bytes, sum_at) != fnv1a(bytes.data(), bytes.size() - 8)) return std::nullopt;
    // The stored key is compared only after the checksum has passed, so a damaged file is never
    // taken as another song's entry.
    if (size != key.size || mtime != key.mtime_ns || pps != key.pairs_per_second ||
        whole != (key.whole_samples ? 1 : 0) || bytes.compare(at, path_bytes, key.host_path) != 0)
        return std::nullopt;
    at += path_bytes;
    CachedPeaks peaks;
    peaks.sample_rate = static_cast<int32_t>(rate);
    peaks.pairs.resize(count);
    for (PeakPair& p : peaks.pairs) {
        p.min = static_cast<int8_t>(bytes[at++]);
        p.max = static_cast<int8_t>(bytes[at++]);
    }
    return peaks;
}

std::optional<CachedPeaks> PeakCache::load(const PeakCacheKey& key) const {
    const fs::path file = file_for(key);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Never read more than the largest file a key can have.
    const uint64_t most = kHeaderBytes + kMaxPathBytes + 2 * uint64_t{kMaxPairs} + 8;
    std::error_code ec;
    const uint64_t size = fs::file_size(file, ec);
    if (ec || size > most) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the file shrank between the size query and the read, only the bytes read are kept;
    // decode()'s exact size check then rejects them.
    bytes.resize(static_cast<size_t>(in.gcount()));
    auto peaks = decode(bytes, key);
    // A use makes the file young again, so trimming drops the least used first.
    if (peaks) ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
    return peaks;
}

bool PeakCache::store(const PeakCacheKey& key, const CachedPeaks& peaks) const {
    if (peaks.pairs.size() > kMaxPairs || key.host_path.size() > kMaxPathBytes) return false;
    std::error_code ec;
    // An error here is ignored: the atomic write below then fails and reports it.
    fs::create_directories(folder_, ec);
    if (!host::write_file_atomically(file_for(key), encode(key, peaks))) return false;
    trim();
    return true;
}

void PeakCache::trim() const {
    struct Entry {
        fs::path path;
        uint64_t size;
        fs::file_time_type time;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    // A folder that is missing or unreadable leaves no entries, so nothing is trimmed.
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        if (e.path().extension() != kSuffix || !e.is_regular_file(ec)) continue;
        const uint64_t size = e.file_size(ec);
        if (ec) continue;
        entries.push_back({e.path(), size, e.last_write_time(ec)});
        total += size;
    }
    if (total <= limit_) return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& e : entries) {
        if (total <= limit_) break;
        // A file that cannot be removed stays in the total, and the loop goes on to the next
        // youngest.
        if (fs::remove(e.path, ec)) total -= e.size;
    }
}

}  // namespace audio
