/*
 * Maps host file status onto device-style attributes. It also wraps single POSIX calls for delete,
 * folder creation and removal, move and free space. Each takes a device path, converts it with
 * to_host_path and records failures through set_last_error.
 */
#include "host/fs/file_attributes.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "host/core/last_error.h"
#include "host/fs/device_path.h"

namespace host {
namespace {

int64_t nanoseconds(const statx_timestamp& t) {
    // Example: 2 seconds and 5 nanoseconds give 2000000005.
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

FileStatus host_file_status(const std::filesystem::path& host_path) {
    FileStatus status;
    struct statx st {};
    // statx follows symbolic links. On failure the attributes stay INVALID_FILE_ATTRIBUTES, which
    // FileFind::next uses to skip an entry.
    if (statx(AT_FDCWD, host_path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
        set_last_error_from_errno();
        return status;
    }
    const bool folder = S_ISDIR(st.stx_mode);
    status.attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // A file is read-only only when no write bit is set for anyone: 0444 is read-only, 0644 is
    // not.
    if (!(st.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        status.attributes |= FILE_ATTRIBUTE_READONLY;
    const std::string name = host_path.filename().string();
    // ".profile" is hidden; "." (a single character) and ".." are not.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        status.attributes |= FILE_ATTRIBUTE_HIDDEN;
    status.size = folder ? 0 : st.stx_size;
    status.last_write_time = nanoseconds(st.stx_mtime);
    status.creation_time =
        (st.stx_mask & STATX_BTIME) ? nanoseconds(st.stx_btime) : status.last_write_time;
    set_last_error(0);
    return status;
}

FileStatus file_status(std::u16string_view device_path) {
    return host_file_status(to_host_path(device_path));
}

uint32_t file_attributes(std::u16string_view device_path) {
    return file_status(device_path).attributes;
}

bool delete_file(std::u16string_view device_path) {
    const auto path = to_host_path(device_path);
    struct stat st {};
    // lstat, so a symbolic link to a folder is unlinked itself rather than refused.
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        set_last_error(EISDIR);
        return false;
    }
    if (unlink(path.c_str()) != 0) return set_last_error_from_errno(), false;
    return true;
}

bool create_folder(std::u16string_view device_path) {
    if (mkdir(to_host_path(device_path).c_str(), 0777) != 0)
        return set_last_error_from_errno(), false;
    return true;
}

bool remove_folder(std::u16string_view device_path) {
    if (rmdir(to_host_path(device_path).c_str()) != 0) return set_last_error_from_errno(), false;
    return true;
}

bool move_file(std::u16string_view from, std::u16string_view to) {
    const auto target = to_host_path(to);
    // RENAME_NOREPLACE makes an existing target fail (EEXIST) instead of being overwritten.
    if (renameat2(AT_FDCWD, to_host_path(from).c_str(), AT_FDCWD, target.c_str(),
                  RENAME_NOREPLACE) != 0)
        return set_last_error_from_errno(), false;
    return true;
}

bool free_space(std::u16string_view device_folder, uint64_t& bytes_available) {
    struct statvfs vfs {};
    if (statvfs(to_host_path(device_folder).c_str(), &vfs) != 0)
        return set_last_error_from_errno(), false;
    // Blocks free to unprivileged users times the fragment size: 1000 blocks of 4096 bytes give
    // 4096000.
    bytes_available = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    return true;
}

}  // namespace host
