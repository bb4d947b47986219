// Replays the registry fuzz seeds and every kept fixture: each loads, and what
// loads writes back to a text that loads the same.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/registry/reg_format.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

// One parse and serialize normalises the input, so the check is that a second round gives the same
// text, not that it matches the original bytes. A missing folder is skipped, but at least one file
// must be replayed overall.
TEST(RegistryRobustness, EveryKeptInputLoadsAndRoundTrips) {
    int replayed = 0;
    for (const fs::path& folder : {fs::path(TL_SOURCE_DIR) / "fuzz" / "corpus" / "registry_file",
                                   fs::path(TL_FIXTURES_DIR) / "registry_file"}) {
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string bytes = testing_support::read_file(entry.path());
            const std::string once = host::reg::serialize(host::reg::parse(bytes));
            EXPECT_EQ(host::reg::serialize(host::reg::parse(once)), once) << entry.path();
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

// Each malformed line is dropped on its own without losing the key or the valid "ok" value after
// it, and the dword 2 is stored as the four little-endian bytes 2, 0, 0, 0.
TEST(RegistryRobustness, BrokenLinesAreSkipped) {
    const std::string text =
        "[HKEY_CURRENT_USER\\A]\n"
        "\"unterminated=dword:1\n"
        "\"bad hex\"=hex:0g,01\n"
        "\"half byte\"=hex:0\n"
        "\"too long\"=dword:123456789\n"
        "\"bad type\"=hex(zz):01\n"
        "\"huge type\"=hex(123456789):01\n"
        "\"dangling\"=hex:01,\\\n"
        "[HKEY_CURRENT_USER\\A\n"
        "\"ok\"=dword:00000002\n"
        "[\n]\n[]\n[-HKEY_CURRENT_USER\\A]\n";
    const host::reg::Hive hive = host::reg::parse(text);
    host::reg::Hive copy = hive;
    host::reg::Key* key = copy.find(u"HKEY_CURRENT_USER\\A");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->find(u"ok"), nullptr);
    EXPECT_EQ(key->find(u"ok")->data, (std::vector<uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(key->find(u"bad hex"), nullptr);
    EXPECT_EQ(key->find(u"too long"), nullptr);
}
