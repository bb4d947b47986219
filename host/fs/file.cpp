/*
 * Wraps one POSIX descriptor, which is -1 when closed, and opens it by device path through
 * to_host_path. A move hands the descriptor over and leaves the source closed. Every failing call
 * records its error with set_last_error before returning its failure value.
 */
#include "host/fs/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/core/last_error.h"
#include "host/fs/device_path.h"

namespace host {

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

File::~File() {
    close();
}

bool File::open(std::u16string_view device_path, Access access, Disposition disposition) {
    // Closing first means a failed open leaves the object closed rather than still on its old
    // file.
    close();
    int flags = O_CLOEXEC;
    switch (access) {
        case Access::read:
            flags |= O_RDONLY;
            break;
        case Access::write:
            flags |= O_WRONLY;
            break;
        case Access::read_write:
            flags |= O_RDWR;
            break;
    }
    switch (disposition) {
        case Disposition::open_existing:
            break;
        case Disposition::create_always:
            flags |= O_CREAT | O_TRUNC;
            break;
        case Disposition::open_always:
            flags |= O_CREAT;
            break;
        case Disposition::create_new:
            flags |= O_CREAT | O_EXCL;
            break;
    }
    // Emptying a file needs write access; a read-only open of it stays read-only.
    if (access == Access::read) flags &= ~O_TRUNC;
    const std::filesystem::path path = to_host_path(device_path);
    // New files are created with 0666 before the umask; an interrupted open is retried.
    do {
        fd_ = ::open(path.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        set_last_error_from_errno();
        return false;
    }
    struct stat st {};
    // open() succeeds on a folder opened read-only, so folders are refused here with EISDIR.
    if (fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        close();
        set_last_error(EISDIR);
        return false;
    }
    set_last_error(0);
    return true;
}

void File::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int64_t File::read(void* buffer, size_t n) {
    ssize_t got;
    do {
        got = ::read(fd_, buffer, n);
    } while (got < 0 && errno == EINTR);
    if (got < 0) set_last_error_from_errno();
    return got;
}

size_t File::write(const void* buffer, size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, bytes + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write that stores nothing would loop forever, so it ends the loop and is reported
            // as a full disk (ENOSPC).
            if (put == 0) errno = ENOSPC;
            set_last_error_from_errno();
            break;
        }
        done += static_cast<size_t>(put);
    }
    // Example: writing 10 bytes where only 6 fit returns 6 and sets the last error.
    return done;
}

int64_t File::seek(int64_t offset, Origin origin) {
    // The three origins map one to one onto SEEK_SET, SEEK_CUR and SEEK_END. A failing lseek
    // returns -1, which is passed on.
    const int whence = origin == Origin::begin     ? SEEK_SET
                       : origin == Origin::current ? SEEK_CUR
                                                   : SEEK_END;
    off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (pos < 0) set_last_error_from_errno();
    return pos;
}

int64_t File::size() const {
    struct stat st {};
    if (fstat(fd_, &st) != 0) {
        set_last_error_from_errno();
        return -1;
    }
    return st.st_size;
}

bool File::flush() {
    // fdatasync flushes the data and only the metadata needed to read it back, such as the size.
    if (fdatasync(fd_) == 0) return true;
    // Files on pseudo file systems (pipes, /dev/null) cannot be synced; that is not a write error.
    if (errno == EINVAL || errno == EROFS) return true;
    set_last_error_from_errno();
    return false;
}

}  // namespace host
