/*
 * Drives check_ringtone_folder against real folders in an isolated home, whose root is the device
 * root, and drives folder_reason_of against bare error numbers. The first test builds a plain
 * file, a folder its owner may only read and enter, and an existing folder. It then expects each
 * device path to give both a reason and the errno behind it.
 */
#include "app/ringtone/ringtone_folder_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "host/core/text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Reason = app::FolderProblem::Reason;

namespace {

TEST(RingtoneFolderCheck, WhyAFolderCannotBeUsed) {
    testing_support::IsolatedHome home;  // the device root is home.root()
    testing_support::write_file(home.root() / "Rings.mp3", "a file");
    fs::create_directories(home.root() / "Locked");
    // Without write permission, making anything inside Locked fails with EACCES, whether Locked is
    // the target itself or the parent of one.
    fs::permissions(home.root() / "Locked", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directories(home.root() / "Windows" / "Rings");
    // Permissions do not bind the superuser, so there the locked row is left out.
    const bool permissions_bind = geteuid() != 0;

    const struct {
        const char16_t* folder;
        Reason reason;
        int error;
        bool needs_permissions;
    } cases[] = {
        {u"\\Windows\\Rings", Reason::none, 0, false},
        {u"\\Music\\Rings", Reason::none, 0, false},  // a missing parent is made
        {u"\\Rings.mp3", Reason::not_a_folder, ENOTDIR, false},
        {u"\\Rings.mp3\\Rings", Reason::not_a_folder, ENOTDIR, false},
        {u"\\Locked", Reason::no_permission, EACCES, true},
        {u"\\Locked\\Rings", Reason::no_permission, EACCES, true},
    };
    for (const auto& c : cases) {
        // The superuser ignores permission bits, so the Locked rows could never get EACCES there
        // and are skipped.
        if (c.needs_permissions && !permissions_bind) continue;
        const app::FolderProblem p = app::check_ringtone_folder(c.folder);
        EXPECT_EQ(p.reason, c.reason) << host::utf16_to_utf8(c.folder);
        EXPECT_EQ(p.error, c.error) << host::utf16_to_utf8(c.folder);
    }
    // The check made both the missing Music parent and the Rings folder itself.
    EXPECT_TRUE(fs::is_directory(home.root() / "Music" / "Rings"));
    // The probe leaves nothing behind.
    EXPECT_TRUE(fs::is_empty(home.root() / "Windows" / "Rings"));
    EXPECT_EQ(testing_support::read_file(home.root() / "Rings.mp3"), "a file");
    // Write permission is given back so the isolated home can be removed afterwards.
    fs::permissions(home.root() / "Locked", fs::perms::owner_all);
}

TEST(RingtoneFolderCheck, ErrorsMapToTheReasonsTheUserReads) {
    const struct {
        int error;
        Reason reason;
    } cases[] = {
        {0, Reason::none},
        {ENOTDIR, Reason::not_a_folder},
        {EEXIST, Reason::not_a_folder},
        {EACCES, Reason::no_permission},
        {EPERM, Reason::no_permission},
        {EROFS, Reason::read_only},
        {ENOSPC, Reason::disk_full},
        {EDQUOT, Reason::disk_full},
        {EIO, Reason::other},
        {ENAMETOOLONG, Reason::other},
    };
    // EEXIST counts as not a folder, as ENOTDIR does, and EDQUOT counts as a full disk like
    // ENOSPC. EIO and ENAMETOOLONG fall to other.
    for (const auto& c : cases) EXPECT_EQ(app::folder_reason_of(c.error), c.reason) << c.error;
}

}  // namespace
