/*
 * Tests write_file_atomically and commit_replacement. It checks that the target is replaced whole,
 * that the requested mode is applied, and that no temporary file is left beside the target. It
 * also checks the error text on failure and that concurrent writers never mix their bytes.
 * own_temporary builds the temporary name these tests expect for this process, so a test can plant
 * a stale file or an obstacle at exactly that path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "host/fs/atomic_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

// The names in a folder, so a test can see that no temporary file is left.
std::vector<std::string> names_in(const fs::path& folder) {
    // The names are sorted so that comparing them with a literal list does not depend on the order
    // the directory is read in.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The target name plus "." plus the process id plus ".tmp"; for example, pid 4242 gives
// "Settings.ini.4242.tmp".
fs::path own_temporary(const fs::path& target) {
    fs::path t = target;
    t += "." + std::to_string(getpid()) + ".tmp";
    return t;
}

}  // namespace

TEST(AtomicFile, ReplacesWholeAndLeavesNothingBeside) {
    TempDir dir;
    const fs::path target = dir.path() / "Settings.ini";
    ASSERT_TRUE(host::write_file_atomically(target, "first"));
    ASSERT_TRUE(host::write_file_atomically(target, "second, longer"));
    EXPECT_EQ(read_file(target), "second, longer");
    // A stale temporary file of a killed process of the same number is no obstacle.
    write_file(own_temporary(target), "stale bytes from a killed run");
    // No error string is asked for, and the file is requested with mode 0600.
    ASSERT_TRUE(host::write_file_atomically(target, "third", nullptr, 0600));
    EXPECT_EQ(read_file(target), "third");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // Masking with 0077 keeps only the group and other permission bits, which must all be zero.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the mode asked for holds";
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"Settings.ini"});
}

TEST(AtomicFile, AFailureKeepsTheOldFileAndSaysWhy) {
    TempDir dir;
    const fs::path target = dir.path() / "keys.txt";
    write_file(target, "old");
    // A folder where the temporary file goes cannot be made into a file.
    fs::create_directories(own_temporary(target) / "inside");
    std::string error;
    EXPECT_FALSE(host::write_file_atomically(target, "new", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(read_file(target), "old");
    // The obstacle folder is removed so the final directory listing shows only the files the test
    // expects.
    fs::remove_all(own_temporary(target));

    // Neither a folder nor a device is replaced by a file.
    fs::create_directories(dir.path() / "folder");
    // /dev/null is a character device, so it fails the regular-file check just as a folder does.
    for (const fs::path& not_regular : {dir.path() / "folder", fs::path("/dev/null")}) {
        error.clear();
        EXPECT_FALSE(host::write_file_atomically(not_regular, "x", &error)) << not_regular;
        EXPECT_NE(error.find("no regular file"), std::string::npos) << error;
    }
    // This confirms that the device case really exercised a non-regular target.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"folder", "keys.txt"}));
}

TEST(AtomicFile, WritersInThreadsNeverMixTheirBytes) {
    TempDir dir;
    const fs::path target = dir.path() / "peaks.bin";
    std::vector<std::thread> writers;
    std::vector<std::string> versions;
    // Six versions of 200000 bytes each, filled with a single letter from 'a' to 'f', so any
    // mixing of writers would show in the final content.
    for (char c = 'a'; c < 'a' + 6; ++c) versions.emplace_back(200000, c);
    int failures = 0;
    std::mutex count;
    for (const std::string& v : versions)
        writers.emplace_back([&, v] {
            for (int i = 0; i < 5; ++i)
                if (!host::write_file_atomically(target, v)) {
                    // The mutex serialises updates to the shared failure counter.
                    std::lock_guard<std::mutex> lock(count);
                    ++failures;
                }
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(failures, 0);
    const std::string last = read_file(target);
    // The final content must equal one version exactly; a mix of two versions would match none of
    // them.
    EXPECT_NE(std::find(versions.begin(), versions.end(), last), versions.end())
        << "one writer's bytes, whole";
    // Even after 30 overlapping writes, no temporary file is left behind.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"peaks.bin"});
}

TEST(AtomicFile, CommitPutsAStreamedFileInPlaceOrDropsIt) {
    TempDir dir;
    // The part file is named by the test here, and commit_replacement moves it onto the target.
    const fs::path target = dir.path() / "ring.mp3", part = dir.path() / ".ring.mp3.part";
    write_file(target, "old ring");
    write_file(part, "new ring");
    std::string error;
    ASSERT_TRUE(host::commit_replacement(part, target, &error)) << error;
    EXPECT_EQ(read_file(target), "new ring");
    EXPECT_FALSE(fs::exists(part));

    // A target that is no regular file stays; the temporary file goes.
    fs::create_directories(dir.path() / "folder");
    write_file(part, "new ring");
    EXPECT_FALSE(host::commit_replacement(part, dir.path() / "folder", &error));
    EXPECT_NE(error.find("no regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    // Even when the commit is refused, the part file is removed.
    EXPECT_FALSE(fs::exists(part));

    // A temporary file that is gone commits nothing and keeps the target.
    EXPECT_FALSE(host::commit_replacement(part, target, &error));
    // The target keeps the content from the first successful commit.
    EXPECT_EQ(read_file(target), "new ring");
}
