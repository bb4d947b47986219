/*
 * Decides whether a ringtone folder can take a saved file. It refuses a non-folder in the way,
 * creates missing folders, probes with a real write and sync, and finally checks for free blocks.
 * Each errno met on the way is mapped by folder_reason_of to a reason the name form can show, and
 * the errno itself is kept with it.
 */
#include "app/ringtone/ringtone_folder_check.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/fs/device_path.h"

namespace app {

namespace fs = std::filesystem;
}  // namespace app

namespace app {
namespace {

FolderProblem problem(int error) {
    return {folder_reason_of(error), error};
}

// Creates, writes, syncs and removes a small file: what saving will do.
int probe_write(const fs::path& folder) {
    const fs::path probe = folder / (".tunelathe-probe-" + std::to_string(getpid()));
    // O_EXCL makes the probe fail rather than reuse a file that already has that name. The process
    // id keeps running copies apart.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = 0;
    // fdatasync makes a full or read-only disk show up now rather than later, and the first error
    // is the one kept.
    if (::write(fd, "\xFF\xFB", 2) != 2 || fdatasync(fd) != 0) error = errno;
    // A close error counts only when nothing earlier failed. The probe file is unlinked in every
    // case.
    if (::close(fd) != 0 && error == 0) error = errno;
    ::unlink(probe.c_str());
    // Some file systems (pseudo ones) cannot sync; that is no reason to refuse.
    return error == EINVAL ? 0 : error;
}

}  // namespace

FolderProblem::Reason folder_reason_of(int error) {
    using Reason = FolderProblem::Reason;
    switch (error) {
        case 0:
            return Reason::none;
        case ENOTDIR:
        // EEXIST comes from create_directories when a file stands where a folder should be.
        case EEXIST:
            return Reason::not_a_folder;
        case EACCES:
        case EPERM:
            return Reason::no_permission;
        case EROFS:
            return Reason::read_only;
        case ENOSPC:
        case EDQUOT:
            return Reason::disk_full;
        default:
            return Reason::other;
    }
}

FolderProblem check_ringtone_folder(std::u16string_view device_folder) {
    const fs::path folder = host::to_host_path(device_folder);
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // A status error leaves the type as none or not found. Either way creation is tried, and its
    // error is the one reported.
    if (fs::exists(status) && !fs::is_directory(status)) return problem(ENOTDIR);
    if (!fs::exists(status)) {
        fs::create_directories(folder, ec);
        if (ec) return problem(ec.value());
    }
    if (const int error = probe_write(folder)) return problem(error);
    struct statvfs vfs {};
    // f_bavail counts blocks free to unprivileged users. Zero means no room, even when the small
    // probe succeeded.
    if (statvfs(folder.c_str(), &vfs) == 0 && vfs.f_bavail == 0) return problem(ENOSPC);
    return {};
}

}  // namespace app
