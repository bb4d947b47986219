/*
 * Tests mapping between device paths and host paths inside an isolated home. Device paths are
 * backslash- or slash-separated and rooted; they map onto the home's root and temp folders and
 * back. Existing names are matched regardless of case, and mounts redirect one device folder to
 * another host folder until unmounted. The tests also cover the module's own file name and the
 * host::File errors for missing files, folders, full devices and create_new on an existing file.
 */
#include <gtest/gtest.h>

#include "host/fs/device_path.h"
#include "host/fs/file.h"
#include "host/fs/module.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::IsolatedHome;

TEST(DevicePath, MapsOntoRootAndTemp) {
    IsolatedHome home;
    const fs::path r = home.root(), t = home.temp();
    // Either separator is accepted and a trailing one is ignored. Empty and "\" both mean the
    // root. "Temp" in any case maps to the temp folder, but "Temporary" does not. ".." stops at
    // the root, and "." and empty segments are dropped.
    struct Case {
        std::u16string device;
        fs::path host;
    } cases[] = {
        {u"\\a\\b", r / "a" / "b"},
        {u"/a/b/", r / "a" / "b"},
        {u"a\\b", r / "a" / "b"},
        {u"\\", r},
        {u"", r},
        {u"\\Temp\\x.txt", t / "x.txt"},
        {u"\\TEMP\\x.txt", t / "x.txt"},
        {u"\\Temporary\\x", r / "Temporary" / "x"},
        {u"\\a\\..\\..\\..\\b", r / "b"},  // never above the root
        {u"\\Temp\\..\\c", r / "c"},
        {u"\\a\\.\\\\b", r / "a" / "b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::to_host_path(c.device), c.host) << fs::path(c.device);
}

TEST(DevicePath, FindsExistingNamesWithoutRegardToCase) {
    IsolatedHome home;
    testing_support::write_file(home.root() / "Music" / "Song.MP3", "x");
    // Existing folders and files take their on-disk spelling. A new file name under an existing
    // folder keeps the spelling it was given, as does a folder that does not exist.
    EXPECT_EQ(host::to_host_path(u"\\music\\song.mp3"), home.root() / "Music" / "Song.MP3");
    EXPECT_EQ(host::to_host_path(u"\\MUSIC\\new.mp3"), home.root() / "Music" / "new.mp3");
    EXPECT_EQ(host::to_host_path(u"\\other\\Song.MP3"), home.root() / "other" / "Song.MP3");
}

TEST(DevicePath, HostPathsMapBack) {
    IsolatedHome home;
    EXPECT_EQ(host::to_device_path(home.root() / "a" / "b.txt"), u"\\a\\b.txt");
    EXPECT_EQ(host::to_device_path(home.root()), u"\\");
    EXPECT_EQ(host::to_device_path(home.temp() / "log.txt"), u"\\Temp\\log.txt");
    // A host path outside the root has no device path, so the result is empty.
    EXPECT_EQ(host::to_device_path("/definitely/outside"), u"");
}

TEST(DevicePath, MountsRedirectFolders) {
    IsolatedHome home;
    testing_support::TempDir card;
    host::mount(u"\\Storage Card", card.path());
    // The mount name is matched regardless of case.
    EXPECT_EQ(host::to_host_path(u"\\storage card\\Music"), card.path() / "Music");
    EXPECT_EQ(host::to_device_path(card.path() / "x.mp3"), u"\\Storage Card\\x.mp3");
    host::unmount(u"\\Storage Card");
    // Once unmounted, the same device path falls back to a plain folder under the root.
    EXPECT_EQ(host::to_host_path(u"\\Storage Card\\Music"), home.root() / "Storage Card" / "Music");
}

TEST(DevicePath, ModuleFileNameLeadsBackToTheExecutable) {
    IsolatedHome home;
    const std::u16string device = host::module_file_name();
    ASSERT_FALSE(device.empty());
    EXPECT_EQ(device.front(), u'\\');
    EXPECT_EQ(host::to_host_path(device), host::module_host_path());
}

TEST(File, WriteErrorsAreNotReportedAsSuccess) {
    IsolatedHome home;
    // Mounting /dev exposes /dev/full, where writes fail for lack of space.
    host::mount(u"\\Dev", "/dev");
    host::File full;
    ASSERT_TRUE(full.open(u"\\Dev\\full", host::File::Access::write,
                          host::File::Disposition::open_existing));
    const char data[64] = {};
    // A failed write must report fewer bytes than were asked for, never the full count.
    EXPECT_LT(full.write(data, sizeof data), sizeof data);
    host::unmount(u"\\Dev");

    host::File f;
    EXPECT_FALSE(
        f.open(u"\\missing.bin", host::File::Access::read, host::File::Disposition::open_existing));
    EXPECT_FALSE(f.open(u"\\", host::File::Access::read,
                        host::File::Disposition::open_existing));  // a folder
    ASSERT_TRUE(
        f.open(u"\\new.bin", host::File::Access::read_write, host::File::Disposition::create_new));
    EXPECT_EQ(f.write("abc", 3), 3u);
    EXPECT_EQ(f.size(), 3);
    EXPECT_TRUE(f.flush());
    host::File again;
    // create_new refuses a file that already exists.
    EXPECT_FALSE(
        again.open(u"\\new.bin", host::File::Access::write, host::File::Disposition::create_new));
}
