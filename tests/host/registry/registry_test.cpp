/*
 * Exercises the host registry, where RegistryKey opens keys under HKEY_CURRENT_USER inside an
 * IsolatedHome and every write lands in a text file at registry_file() in .reg syntax. Reads pick
 * up that file again after it is changed outside the program. The open and dword helpers wrap
 * create and query_value with expectations so that each test stays short. The tests cover the text
 * written, the status codes callers rely on, lenient parsing of hand-written and UTF-16 files, a
 * serialize/parse round trip on reg::Hive, and two forked processes writing the same file at once.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "host/registry/reg_format.h"
#include "host/registry/registry.h"
#include "support/temp_dir.h"

using namespace host;
using testing_support::IsolatedHome;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// Creates or opens the sub key under HKEY_CURRENT_USER and marks the test failed if create does
// not return ERROR_SUCCESS; the key is returned either way.
RegistryKey open(const std::u16string& sub_key, uint32_t access = KEY_ALL_ACCESS) {
    RegistryKey key;
    EXPECT_EQ(key.create(HKEY_CURRENT_USER, sub_key, access), ERROR_SUCCESS);
    return key;
}

uint32_t dword(RegistryKey& key, const std::u16string& name) {
    // size starts at four bytes, the buffer's capacity, and the type check afterwards fails the
    // test when the value was stored under any other type.
    uint32_t value = 0, type = 0, size = sizeof value;
    EXPECT_EQ(key.query_value(name, &type, &value, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    return value;
}

}  // namespace

TEST(Registry, StoresValuesAsReadableRegText) {
    IsolatedHome home;
    // The home starts empty, so the expected text shows each parent of Software\YELK written as
    // its own empty section.
    RegistryKey key = open(u"Software\\YELK");
    const uint32_t one = 1;
    EXPECT_EQ(key.set_value(u"Log", REG_DWORD, &one, 4), ERROR_SUCCESS);
    const std::u16string sound = u"\\My Documents\\ring \"1\".mp3";
    // REG_SZ sizes count UTF-16 units including the terminator: 26 characters plus one, times two,
    // gives 54 bytes.
    EXPECT_EQ(key.set_value(u"Sound", REG_SZ, sound.c_str(),
                            static_cast<uint32_t>((sound.size() + 1) * 2)),
              ERROR_SUCCESS);
    // Backslashes and quotes inside a string value are escaped with a backslash, and the DWORD is
    // written as eight hex digits.
    EXPECT_EQ(read_file(registry_file()),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER]\n\n"
              "[HKEY_CURRENT_USER\\Software]\n\n"
              "[HKEY_CURRENT_USER\\Software\\YELK]\n"
              "\"Log\"=dword:00000001\n"
              "\"Sound\"=\"\\\\My Documents\\\\ring \\\"1\\\".mp3\"\n");
    // No temporary file named after this process may remain in the config directory once the
    // writes have returned.
    EXPECT_FALSE(std::filesystem::exists(home.config() /
                                         ("registry.reg." + std::to_string(getpid()) + ".tmp")));
}

TEST(Registry, AnswersAsTheCallersExpect) {
    IsolatedHome home;
    RegistryKey key = open(u"Software\\YELK");
    const uint32_t seven = 7;
    key.set_value(u"N", REG_DWORD, &seven, 4);

    uint8_t one_byte = 0;
    uint32_t type = 0, size = 1;
    // A one-byte buffer is too small for a DWORD, so the call reports ERROR_MORE_DATA but still
    // fills in the type and the size needed (4); the name "n" finds "N".
    EXPECT_EQ(key.query_value(u"n", &type, &one_byte, &size),
              ERROR_MORE_DATA);  // names ignore case
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(dword(key, u"N"), 7u);
    size = 4;
    EXPECT_EQ(key.query_value(u"missing", &type, &one_byte, &size), ERROR_FILE_NOT_FOUND);

    RegistryKey read_only = open(u"Software\\YELK", KEY_READ);
    // A handle opened with KEY_READ refuses writes even while another handle to the same key has
    // full access.
    EXPECT_EQ(read_only.set_value(u"N", REG_DWORD, &seven, 4), ERROR_ACCESS_DENIED);
    RegistryKey bad;
    // A root handle the registry does not know is rejected with ERROR_INVALID_HANDLE.
    EXPECT_EQ(bad.create(0x80000005u, u"x", KEY_READ), ERROR_INVALID_HANDLE);
    EXPECT_EQ(key.delete_value(u"N"), ERROR_SUCCESS);
    EXPECT_EQ(key.delete_value(u"N"), ERROR_FILE_NOT_FOUND);
}

TEST(Registry, ReadsWhatAPersonWrote) {
    IsolatedHome home;
    RegistryKey key = open(u"Software\\YELK");  // the program has read the file once
    // The file is rewritten behind the open key with CRLF ends, a comment, spaces around '=', a
    // junk line, a hex value continued by a trailing backslash, an @ default value and an unknown
    // root; the next query must see it.
    write_file(registry_file(),
               "Windows Registry Editor Version 5.00\r\n"
               "; switched on by hand\r\n"
               "[HKEY_CURRENT_USER\\Software\\YELK]\r\n"
               "\"Log\" = dword:0000002a\r\n"
               "this line means nothing\r\n"
               "\"Bin\"=hex:01,02,\\\r\n"
               "  03\r\n"
               "@=\"default\"\r\n"
               "[HKEY_NOWHERE\\x]\r\n"
               "\"Lost\"=dword:1\r\n");
    // dword:0000002a is 42.
    EXPECT_EQ(dword(key, u"Log"), 42u);
    uint8_t bin[32];
    uint32_t type = 0, size = sizeof bin;
    EXPECT_EQ(key.query_value(u"Bin", &type, bin, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    // The continued hex line joins into the three bytes 01 02 03.
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(bin[2], 3);
    size = sizeof bin;
    // The empty name reads the value written as @.
    EXPECT_EQ(key.query_value(u"", &type, bin, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);

    // UTF-16 text, as another editor may save it.
    std::string utf16 = "\xFF\xFE";
    // The FF FE mark followed by each ASCII byte and a zero byte gives little-endian UTF-16.
    for (char c : std::string("[HKEY_CURRENT_USER\\Software\\YELK]\n\"Log\"=dword:00000003\n"))
        utf16 += c, utf16 += '\0';
    write_file(registry_file(), utf16);
    EXPECT_EQ(dword(key, u"Log"), 3u);
}

TEST(Registry, FormatRoundTripsEveryType) {
    reg::Hive hive;
    reg::Key& key = hive.create(u"HKEY_LOCAL_MACHINE\\System\\State");
    key.values.push_back(
        {u"odd \"name\"", REG_SZ, {0x41, 0, 0x0A, 0, 0, 0}});  // a line feed inside
    key.values.push_back({u"multi", REG_MULTI_SZ, {0x61, 0, 0, 0, 0, 0}});
    // A DWORD with only two bytes of data must come back as exactly those two bytes.
    key.values.push_back({u"short", REG_DWORD, {1, 2}});
    std::vector<uint8_t> big(100);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
    key.values.push_back({u"big", REG_BINARY, big});
    const std::string text = reg::serialize(hive);
    reg::Hive back = reg::parse(text);
    // The lower-case path still finds the key: key paths match regardless of case.
    reg::Key* again = back.find(u"hkey_local_machine\\system\\state");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->values.size(), key.values.size());
    for (size_t i = 0; i < key.values.size(); ++i) {
        EXPECT_EQ(again->values[i].name, key.values[i].name);
        EXPECT_EQ(again->values[i].type, key.values[i].type);
        EXPECT_EQ(again->values[i].data, key.values[i].data);
    }
    // Serializing the parsed hive again reproduces the first text byte for byte.
    EXPECT_EQ(reg::serialize(back), text);
}

TEST(Registry, TwoProcessesWritingLoseNothing) {
    IsolatedHome home;
    constexpr int kEach = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        // Each child writes its 40 values one at a time into the shared file, so a lost update
        // would drop one child's values.
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            RegistryKey key;
            key.create(HKEY_CURRENT_USER, u"Software\\Race", KEY_ALL_ACCESS);
            for (uint32_t i = 0; i < kEach; ++i) {
                std::string name = std::to_string(c) + "-" + std::to_string(i);
                key.set_value(std::u16string(name.begin(), name.end()), REG_DWORD, &i, 4);
            }
            // _exit ends the child without running the parent's gtest teardown or atexit handlers.
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Once both children have exited, all 80 values must be present, each holding its own index.
    RegistryKey key = open(u"Software\\Race", KEY_READ);
    for (int c = 0; c < 2; ++c)
        for (uint32_t i = 0; i < kEach; ++i) {
            std::string name = std::to_string(c) + "-" + std::to_string(i);
            EXPECT_EQ(dword(key, std::u16string(name.begin(), name.end())), i) << name;
        }
}
