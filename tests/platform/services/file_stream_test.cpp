/*
 * Checks platform::FileStream on files in an isolated home, opened by device paths with forward or
 * back slashes. It covers each open mode's effect on an existing or missing file, reading,
 * skipping and seeking within the size, the behaviour of a stream that never opened, a write to a
 * full device, and read_text's choice between UTF-16 and 8-bit text.
 */
#include <gtest/gtest.h>

#include "host/fs/device_path.h"
#include "platform/services/file_stream.h"
#include "support/temp_dir.h"

using testing_support::IsolatedHome;
using testing_support::read_file;
using testing_support::write_file;

TEST(FileStream, OpenModes) {
    IsolatedHome home;
    const auto path = home.root() / "f.bin";
    write_file(path, "abc");
    // For each mode: whether the file exists before opening, whether it opens, and the content
    // after writing "xy". Mode 2 on "abc" gives "abcxy", and mode 3 gives "xyc".
    struct Case {
        int mode;
        bool existing;
        bool opens;
        std::string after_writing_xy;
    } cases[] = {
        {0, true, true, "abc"}, {0, false, false, ""},    {1, true, true, "xy"},
        {1, false, true, "xy"}, {2, true, true, "abcxy"}, {2, false, true, "xy"},
        {3, true, true, "xyc"}, {7, false, true, "xy"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path);
        if (c.existing) write_file(path, "abc");
        {
            platform::FileStream f(u"/f.bin", c.mode);
            EXPECT_EQ(f.is_open(), c.opens) << c.mode;
            // Written even when the open failed; only open streams have their content checked.
            f.write("xy", 2);
        }
        if (c.opens) {
            EXPECT_EQ(read_file(path), c.after_writing_xy) << c.mode;
        }
    }
}

TEST(FileStream, ReadsSkipsAndSeeks) {
    IsolatedHome home;
    write_file(home.root() / "d" / "f.bin", "0123456789");
    // Back slashes reach the file d/f.bin under the home.
    platform::FileStream f(u"\\d\\f.bin", platform::FileStream::mode_read);
    char buffer[8] = {};
    EXPECT_EQ(f.size(), 10u);
    EXPECT_EQ(f.read(buffer, 0), 0u);
    EXPECT_EQ(f.read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(f.skip(4), 4u);
    EXPECT_EQ(f.position(), 7u);
    // From position 7 only 3 bytes are left, so the skip stops at the end.
    EXPECT_EQ(f.skip(100), 3u);  // not past the end
    EXPECT_EQ(f.read(buffer, 8), 0u);
    EXPECT_TRUE(f.seek_to(8));
    // From position 8, two bytes remain of the ten.
    EXPECT_EQ(f.read(buffer, 8), 2u);
    EXPECT_EQ(f.write("x", 1), 0u);  // opened for reading

    // A default-constructed stream never opens, and each call below fails or returns zero.
    platform::FileStream closed;
    EXPECT_FALSE(closed.is_open());
    EXPECT_EQ(closed.read(buffer, 1), 0u);
    EXPECT_EQ(closed.size(), 0u);
    EXPECT_FALSE(closed.seek_to(0));
    EXPECT_FALSE(closed.flush());
}

TEST(FileStream, AFullDiskIsNotReportedAsWritten) {
    IsolatedHome home;
    // Maps \Dev to /dev, so \Dev\full reaches the host's /dev/full, where every write fails for
    // lack of space.
    host::mount(u"\\Dev", "/dev");
    platform::FileStream full(u"\\Dev\\full", platform::FileStream::mode_update);
    ASSERT_TRUE(full.is_open());
    char data[4096] = {};
    // Fewer bytes than asked are reported.
    EXPECT_LT(full.write(data, sizeof data), sizeof data);
    host::unmount(u"\\Dev");
}

TEST(ReadText, Utf16With8BitFallback) {
    IsolatedHome home;
    // The bytes of a file and the text read_text must give for them.
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"\xFF\xFE", u""},
        {"\xFF\xFE"
         "a",
         u"\u00ff\u00fe"
         "a"},  // three bytes: 8-bit text even with the mark
        {std::string("\xFF\xFEh\0i\0", 6), u"hi"},
        {std::string("h\0i\0", 4),
         std::u16string(u"h\0i\0", 4)},  // no mark: 8-bit, every other char zero
        {"caf\xE9", u"caf\u00e9"},
        {"\xEF\xBB\xBFkey v", u"key v"},  // an editor's UTF-8 mark is dropped
        {"", u""},
        {"x", u"x"},
    };
    for (const auto& c : cases) {
        write_file(home.root() / "t.txt", c.bytes);
        platform::FileStream f(u"\\t.txt", platform::FileStream::mode_read);
        // The largest signed 32-bit value, so no case is cut short.
        EXPECT_EQ(platform::read_text(f, 0x7FFFFFFF), c.text);
    }
    write_file(home.root() / "t.txt", std::string("\xFF\xFEh\0i\0", 6));
    platform::FileStream f(u"\\t.txt", platform::FileStream::mode_read);
    // The limit counts bytes including the mark: two bytes of mark and two of text give "h".
    EXPECT_EQ(platform::read_text(f, 4), u"h");  // limited
}
