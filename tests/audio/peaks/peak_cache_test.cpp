// The cache file format: what is stored comes back only for the very same
// key; damaged, cut, foreign and other-version files are refused; the folder
// stays under its size by dropping the least recently used files.
#include <gtest/gtest.h>

#include <thread>

#include "audio/peaks/peak_cache.h"
#include "support/temp_dir.h"

namespace {

audio::PeakCacheKey key_of(const std::string& path) {
    audio::PeakCacheKey k;
    k.host_path = path;
    k.size = 123456;
    k.mtime_ns = 1700000000123456789;
    return k;
}

audio::CachedPeaks some_peaks(size_t n) {
    audio::CachedPeaks p;
    p.sample_rate = 44100;
    for (size_t i = 0; i < n; ++i) p.pairs.push_back({int8_t(-int(i % 128)), int8_t(i % 128)});
    return p;
}

// The checksum the format uses, so a test can forge a file that passes it.
void reseal(std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i + 8 < bytes.size(); ++i) h = (h ^ uint8_t(bytes[i])) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + size_t(i)] = char(h >> (8 * i));
}

}  // namespace

TEST(PeakCache, RefusesAnythingButTheSameKeyAndAnIntactFile) {
    const audio::PeakCacheKey key = key_of("/music/a.mp3");
    const audio::CachedPeaks peaks = some_peaks(1000);
    const std::string good = audio::PeakCache::encode(key, peaks);
    ASSERT_TRUE(audio::PeakCache::decode(good, key));
    EXPECT_EQ(audio::PeakCache::decode(good, key)->pairs, peaks.pairs);

    audio::PeakCacheKey other = key;
    other.mtime_ns += 1;
    EXPECT_FALSE(audio::PeakCache::decode(good, other));
    other = key;
    other.size += 1;
    EXPECT_FALSE(audio::PeakCache::decode(good, other));
    other = key;
    other.host_path = "/music/b.mp3";
    EXPECT_FALSE(audio::PeakCache::decode(good, other));
    other = key;
    other.whole_samples = true;
    EXPECT_FALSE(audio::PeakCache::decode(good, other));

    std::string flipped = good;
    flipped[good.size() / 2] ^= 1;
    std::string version = good;
    version[8] = 2;
    reseal(version);
    std::string more_pairs = good;  // a count beyond the bytes there, checksum intact
    more_pairs[52] = char(uint8_t(more_pairs[52]) + 1);
    reseal(more_pairs);
    std::string huge_count = good;
    huge_count[55] = char(0x7F);
    reseal(huge_count);
    for (const std::string& bad :
         {flipped, version, more_pairs, huge_count, good.substr(0, good.size() - 1),
          good.substr(0, 10), std::string(), good + '\0'})
        EXPECT_FALSE(audio::PeakCache::decode(bad, key)) << bad.size();
}

TEST(PeakCache, StoresWholeAndTrimsTheLeastRecentlyUsed) {
    testing_support::TempDir dir;
    const size_t one_file = audio::PeakCache::encode(key_of("/a"), some_peaks(5000)).size();
    audio::PeakCache cache(dir.path() / "tunelathe", 2 * one_file + one_file / 2);
    ASSERT_TRUE(cache.store(key_of("/a"), some_peaks(5000)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(cache.store(key_of("/b"), some_peaks(5000)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(cache.load(key_of("/a")));  // used: now younger than /b
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(cache.store(key_of("/c"), some_peaks(5000)));
    EXPECT_TRUE(cache.load(key_of("/a")));
    EXPECT_FALSE(cache.load(key_of("/b")));
    EXPECT_TRUE(cache.load(key_of("/c")));
    // No temporary file is left behind.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(cache.folder())) {
        EXPECT_EQ(e.path().extension(), ".peaks") << e.path();
        ++files;
    }
    EXPECT_EQ(files, 2u);
}
