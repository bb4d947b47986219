/*
 * Tests the MP3 file writer, which takes byte blocks (count in channels, as the encoder sends
 * them) and writes them to a device path inside an isolated home. It checks the 4096-byte
 * buffering and the rule that an empty new file is deleted while an empty appended one is kept. It
 * also checks that a failed write, simulated with FileSizeLimit, clears is_ok, makes finish return
 * false, and leaves no file behind once the writer is gone. host_path and path name the same file,
 * one on the host and one as the writer sees it.
 */
#include "audio/encoder/file_writer_mp3.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "audio/encoder/file_size_limit.h"
#include "host/fs/device_path.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An MP3-bytes block as the encoder sends it: the count in `channels`.
audio::Block bytes(size_t n, char fill = 'x') {
    // Bits and rate are zero; only the data and the count in channels matter to the writer.
    audio::Block b{audio::Buffer(n), int32_t(n), 0, 0};
    b.data.fill(uint8_t(fill));
    return b;
}

class FileWriterMp3Test : public testing::Test {
protected:
    fs::path host_path() const { return home_.root() / "out.mp3"; }
    std::u16string path() const { return u"\\out.mp3"; }
    testing_support::IsolatedHome home_;
};

TEST_F(FileWriterMp3Test, GroupsWritesAndWritesLargeBlocksDirectly) {
    {
        audio::FileWriterMp3 writer(path(), false);
        // 4097 bytes exceed the buffer, so the file has them before any finish.
        writer.on_data(bytes(4097));
        EXPECT_EQ(fs::file_size(host_path()), 4097u) << "a block over 4096 bytes goes straight out";
    }
    audio::FileWriterMp3 writer(path(), false);
    writer.on_data(bytes(4096));
    EXPECT_EQ(fs::file_size(host_path()), 0u) << "4096 bytes fit the buffer";
    // The buffered 4096 bytes plus 1 no longer fit, so the buffer is written and the single byte
    // waits for finish.
    writer.on_data(bytes(1, 'y'));
    EXPECT_EQ(fs::file_size(host_path()), 4096u) << "the full buffer is written first";
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(fs::file_size(host_path()), 4097u);
    // written counts every byte, including the one only finish wrote out.
    EXPECT_EQ(writer.written(), 4097u);
    EXPECT_EQ(testing_support::read_file(host_path()).back(), 'y');
}

TEST_F(FileWriterMp3Test, AnEmptyNewFileIsDeletedAnEmptyAppendedOneKept) {
    { audio::FileWriterMp3 writer(path(), false); }
    EXPECT_FALSE(fs::exists(host_path()));

    testing_support::write_file(host_path(), "");
    { audio::FileWriterMp3 writer(path(), true); }
    EXPECT_TRUE(fs::exists(host_path()));

    testing_support::write_file(host_path(), "12345");
    {
        audio::FileWriterMp3 writer(path(), true);
        // When appending, written starts from the existing size of 5.
        EXPECT_EQ(writer.written(), 5u);
        writer.on_data(bytes(3, 'z'));
    }
    // Destruction without finish still writes the buffered bytes after the old ones.
    EXPECT_EQ(testing_support::read_file(host_path()), "12345zzz");
}

TEST_F(FileWriterMp3Test, AFailedWriteStopsWritingAndTheFileIsDeleted) {
    // The first 4097 bytes fit under 6000; the second block would bring the file to 8194.
    FileSizeLimit full_disk(6000);
    {
        audio::FileWriterMp3 writer(path(), false);
        writer.on_data(bytes(4097));
        EXPECT_TRUE(writer.is_ok());
        writer.on_data(bytes(4097));
        EXPECT_FALSE(writer.is_ok()) << "the second block does not fit";
        const auto size = fs::file_size(host_path());
        writer.on_data(bytes(10));
        EXPECT_EQ(fs::file_size(host_path()), size) << "later blocks are ignored";
        EXPECT_FALSE(writer.finish());
    }
    EXPECT_FALSE(fs::exists(host_path())) << "a partial file must not look finished";
}

TEST_F(FileWriterMp3Test, AFailedFinalWriteIsReportedToo) {
    // 50 + 100 = 150 bytes stay under the 4096 buffer, so nothing is written until finish, which
    // then exceeds 100.
    FileSizeLimit full_disk(100);
    {
        audio::FileWriterMp3 writer(path(), false);
        writer.on_data(bytes(50));
        writer.on_data(bytes(100));
        EXPECT_TRUE(writer.is_ok()) << "still buffered";
        EXPECT_FALSE(writer.finish());
    }
    EXPECT_FALSE(fs::exists(host_path()));
}

TEST_F(FileWriterMp3Test, AFileThatCannotBeOpenedIsLeftAlone) {
    // A directory sits at the file's path, so opening fails and every later call does nothing.
    fs::create_directories(home_.root() / "dir.mp3");
    audio::FileWriterMp3 writer(u"\\dir.mp3", false);
    EXPECT_FALSE(writer.is_ok());
    writer.on_data(bytes(10));
    EXPECT_FALSE(writer.finish());
}

}  // namespace
