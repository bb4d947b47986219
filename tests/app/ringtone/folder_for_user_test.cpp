/*
 * Checks the two ways a ringtone folder is turned into text for the user. folder_as_written takes
 * a host folder and a home, and gives a tilde form only for the home itself or paths below it,
 * after trailing slashes, doubled slashes and "." parts are dropped. folder_for_user reads HOME
 * and TUNELATHE_ROOT from the environment, so its test sets both and afterwards puts back what it
 * found.
 */
#include "app/ringtone/folder_for_user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/core/text.h"

namespace {

// The anna row shows that the home must match whole path parts, not just a prefix of the text. The
// "/" home row shows that a root home never becomes "~".
TEST(FolderForUser, AHostFolderAsALinuxUserWritesIt) {
    const struct {
        const char* folder;
        const char* home;
        const char* written;
    } cases[] = {
        {"/home/ann/Music/Rings", "/home/ann", "~/Music/Rings"},
        {"/home/ann/Music/Rings/", "/home/ann/", "~/Music/Rings"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann//Music/./Rings", "/home/ann", "~/Music/Rings"},
        {"/home/anna/Music", "/home/ann", "/home/anna/Music"},  // not inside the home
        {"/home", "/home/ann", "/home"},
        {"/media/card/Rings", "/home/ann", "/media/card/Rings"},
        {"/root/Music/Rings", "/root", "~/Music/Rings"},
        {"/Music/Rings", "/", "/Music/Rings"},  // a home of "/" is no "~"
        {"/", "/home/ann", "/"},
        {"/home/ann/Musik/Klingeltöne", "/home/ann", "~/Musik/Klingeltöne"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::folder_as_written(c.folder, c.home), host::utf8_to_utf16(c.written))
            << c.folder << " with home " << c.home;
}

// On the real root the device's folder is shown as the desktop's; on a device
// of its own, as the device path it is.
TEST(FolderForUser, DevicePathsOnlyWhenTheRootMakesADeviceOfItsOwn) {
    const std::string old_root = std::getenv("TUNELATHE_ROOT") ? std::getenv("TUNELATHE_ROOT") : "";
    const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // A fixed home keeps the "~" forms independent of the machine that runs the test.
    setenv("HOME", "/home/ann", 1);
    const struct {
        const char* root;  // nullptr: unset
        const char16_t* folder;
        const char16_t* shown;
    } cases[] = {
        {nullptr, u"\\home\\ann\\Music\\Rings", u"~/Music/Rings"},
        {"/", u"\\home\\ann\\Music\\Rings", u"~/Music/Rings"},
        {"", u"\\home\\ann\\Documents", u"~/Documents"},
        {"//", u"\\srv\\rings", u"/srv/rings"},
        {"/tmp/device", u"\\Windows\\Rings", u"\\Windows\\Rings"},
        {"/tmp/device/", u"\\My Documents", u"\\My Documents"},
    };
    for (const auto& c : cases) {
        // Unset, "/", "" and "//" all count as the real root, so the backslash device path becomes
        // a host path shortened by "~". "/tmp/device", with or without its slash, keeps the device
        // path unchanged.
        if (c.root)
            setenv("TUNELATHE_ROOT", c.root, 1);
        else
            unsetenv("TUNELATHE_ROOT");
        EXPECT_EQ(app::folder_for_user(c.folder), c.shown) << (c.root ? c.root : "(unset)");
    }
    setenv("TUNELATHE_ROOT", old_root.c_str(), 1);
    setenv("HOME", old_home.c_str(), 1);
}

}  // namespace
