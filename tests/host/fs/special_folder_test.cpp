/*
 * Tests special_folder_path, which turns numeric folder ids into device paths. With the default
 * isolated home, each id has a fixed device folder and an unknown id gives an empty string. With
 * TUNELATHE_ROOT set to "/", the same ids resolve to the user's folders under HOME and the XDG
 * config and data folders, including a documents folder named in user-dirs.dirs. ScopedEnv sets
 * each variable for one test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/fs/device_path.h"
#include "host/fs/special_folder.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Remembers whether the variable existed and its old value, so the destructor can tell
        // restoring from unsetting.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(SpecialFolder, AnEmulatedDeviceHasTheDevicesOwnFolders) {
    testing_support::IsolatedHome home;
    EXPECT_EQ(host::special_folder_path(5), u"\\My Documents");
    EXPECT_EQ(host::special_folder_path(0x24), u"\\Windows");
    EXPECT_EQ(host::special_folder_path(7), u"\\Windows\\StartUp");
    EXPECT_EQ(host::special_folder_path(2), u"\\Windows\\Programs");
    EXPECT_EQ(host::special_folder_path(0x0B), u"\\Windows\\Start Menu");
    EXPECT_EQ(host::special_folder_path(0x26), u"\\Program Files");
    // An id with no known folder gives an empty path.
    EXPECT_EQ(host::special_folder_path(0x99), u"");
}

TEST(SpecialFolder, WithTheHostRootTheyAreTheUsersFolders) {
    testing_support::TempDir user;
    // With the root set to "/", device paths map onto the real filesystem, so the special folders
    // land in the user's folders.
    ScopedEnv root("TUNELATHE_ROOT", "/");
    ScopedEnv home("HOME", user.str());
    ScopedEnv config("XDG_CONFIG_HOME", (user.path() / "cfg").string());
    ScopedEnv data("XDG_DATA_HOME", (user.path() / "data").string());
    testing_support::write_file(
        user.path() / "cfg" / "user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    auto lands = [](int csidl) { return host::to_host_path(host::special_folder_path(csidl)); };
    EXPECT_EQ(lands(5), user.path() / "Dokumente");
    // The file names no folder for this id, so it falls back to a folder under HOME.
    EXPECT_EQ(lands(0x24), user.path() / "Music");
    EXPECT_EQ(lands(7), user.path() / "cfg" / "autostart");
    EXPECT_EQ(lands(2), user.path() / "data" / "applications");
    EXPECT_EQ(lands(0x0B), user.path() / "data" / "applications");
    // The device path returned is the reverse mapping of the host folder, so the two directions
    // agree.
    EXPECT_EQ(host::special_folder_path(5), host::to_device_path(user.path() / "Dokumente"));
}
