/*
 * Tests the registry helpers over the host's file-backed registry. It covers splitting "ROOT\sub"
 * paths, typed DWORD and string reads and writes, tolerance of empty, short, odd and oversized
 * stored values, the phone-call state, and roots the splitter rejects. Each test builds an
 * IsolatedHome, so writes go to a fresh registry_file(), which the tests also read as text.
 */
#include <gtest/gtest.h>

#include "host/registry/registry.h"
#include "platform/services/registry.h"
#include "support/temp_dir.h"

using testing_support::IsolatedHome;
using testing_support::read_file;

namespace {
const std::u16string kYelk = u"HKEY_CURRENT_USER\\Software\\YELK";
}

TEST(RegistryAccess, SplitsPathsByRootName) {
    // The four accepted root names map to the standard predefined handles 0x80000000 to
    // 0x80000003. HKEY_CURRENT_CONFIG and lower-case names are rejected.
    struct Case {
        std::u16string path;
        bool ok;
        uint32_t root;
        std::u16string sub_key;
    } cases[] = {
        {u"HKEY_CURRENT_USER\\Software\\YELK", true, 0x80000001u, u"Software\\YELK"},
        {u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", true, 0x80000002u, u"System\\State\\Phone"},
        {u"HKEY_CLASSES_ROOT\\x", true, 0x80000000u, u"x"},
        {u"HKEY_USERS\\x", true, 0x80000003u, u"x"},
        {u"HKEY_CURRENT_CONFIG\\x", false, 0, u""},
        {u"hkey_current_user\\x", false, 0, u""},
    };
    for (const auto& c : cases) {
        uint32_t root = 0;
        std::u16string sub;
        EXPECT_EQ(platform::split_registry_path(c.path, root, sub), c.ok);
        // For a rejected path the outputs are not checked.
        if (!c.ok) continue;
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(sub, c.sub_key);
    }
}

TEST(RegistryAccess, ReadsAndWritesTypedValues) {
    IsolatedHome home;
    uint32_t value = 99;
    // A failed read leaves the output at 99, yet it still creates the empty key in the registry
    // file.
    EXPECT_FALSE(platform::registry_read_dword(kYelk, u"Log", value));
    EXPECT_EQ(value, 99u);
    // The read created the empty key.
    EXPECT_NE(read_file(host::registry_file()).find("[HKEY_CURRENT_USER\\Software\\YELK]"),
              std::string::npos);

    EXPECT_TRUE(platform::registry_write_string(kYelk, u"Log", u"1"));
    // Types must match: a REG_SZ value is not read as a DWORD.
    EXPECT_FALSE(platform::registry_read_dword(kYelk, u"Log", value));  // a string is no DWORD
    EXPECT_TRUE(platform::registry_write_dword(kYelk, u"Flicker", 3));
    EXPECT_TRUE(platform::registry_read_dword(kYelk, u"Flicker", value));
    EXPECT_EQ(value, 3u);

    std::u16string text = u"unchanged";
    // Likewise a DWORD value is not read as a string, and the output keeps "unchanged".
    EXPECT_FALSE(platform::registry_read_string(kYelk, u"Flicker", text));
    EXPECT_EQ(text, u"unchanged");
    EXPECT_TRUE(
        platform::registry_write_string(u"HKEY_CURRENT_USER\\ControlPanel\\Sounds\\RingTone0",
                                        u"Sound", u"\\My Documents\\a \u00e9.mp3"));
    EXPECT_TRUE(platform::registry_read_string(
        u"HKEY_CURRENT_USER\\ControlPanel\\Sounds\\RingTone0", u"Sound", text));
    EXPECT_EQ(text, u"\\My Documents\\a \u00e9.mp3");
}

TEST(RegistryAccess, TinyAndOddValues) {
    IsolatedHome home;
    host::RegistryKey key;
    ASSERT_EQ(key.create(host::HKEY_CURRENT_USER, u"Software\\YELK", host::KEY_ALL_ACCESS),
              host::ERROR_SUCCESS);
    // Stores raw bytes under a type directly: zero bytes from nullptr, a single byte, and eight
    // bytes marked as a DWORD.
    key.set_value(u"Empty", host::REG_SZ, nullptr, 0);
    key.set_value(u"One", host::REG_SZ, "a", 1);
    const uint8_t eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    key.set_value(u"Wide", host::REG_DWORD, eight, 8);  // a malformed DWORD of eight bytes
    // An odd byte count and no terminator, as a hand-edited hex(1) line may give.
    key.set_value(u"Odd", host::REG_SZ, "A\0BCD", 5);
    std::u16string text = u"x";
    EXPECT_TRUE(platform::registry_read_string(kYelk, u"Empty", text));
    EXPECT_EQ(text, u"");
    // A one-byte string value reads successfully as the empty string.
    text.assign(1, u'x');
    EXPECT_TRUE(platform::registry_read_string(kYelk, u"One", text));
    EXPECT_EQ(text, u"");
    EXPECT_TRUE(platform::registry_read_string(kYelk, u"Odd", text));
    // Bytes are paired little-endian: "A\0" gives 'A', "BC" gives 0x4342, and the lone "D" gives
    // 'D'.
    EXPECT_EQ(text, u"A\u4342D");  // the last byte alone makes the last character
    uint32_t value = 5;
    EXPECT_FALSE(
        platform::registry_read_dword(kYelk, u"Wide", value));  // never overruns the output
    EXPECT_EQ(value, 5u);
}

TEST(RegistryAccess, PhoneStateAndUnknownRoots) {
    IsolatedHome home;
    // With no Phone key no call is active. An "Active Call Count" of 1 makes one active, and 0
    // clears it.
    EXPECT_FALSE(platform::is_phone_call_active());
    host::RegistryKey phone;
    phone.create(host::HKEY_LOCAL_MACHINE, u"System\\State\\Phone", host::KEY_ALL_ACCESS);
    uint32_t calls = 1;
    phone.set_value(u"Active Call Count", host::REG_DWORD, &calls, 4);
    EXPECT_TRUE(platform::is_phone_call_active());
    calls = 0;
    phone.set_value(u"Active Call Count", host::REG_DWORD, &calls, 4);
    EXPECT_FALSE(platform::is_phone_call_active());

    const std::string before = read_file(host::registry_file());
    uint32_t value = 0;
    EXPECT_FALSE(platform::registry_read_dword(u"HKEY_CURRENT_CONFIG\\Software", u"X", value));
    EXPECT_FALSE(platform::registry_write_string(u"HKEY_CURRENT_CONFIG\\Software", u"X", u"y"));
    // An unknown root fails both the read and the write without changing the registry file.
    EXPECT_EQ(read_file(host::registry_file()), before);  // untouched
}
