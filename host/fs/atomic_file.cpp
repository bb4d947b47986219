#include "host/fs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace host {

namespace {

bool fail(std::string* error, const std::string& what, int code) {
    if (error != nullptr) *error = code == 0 ? what : what + ": " + std::strerror(code);
    return false;
}

}  // namespace

bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           std::string* error, unsigned mode) {
    // Only a regular file is replaced: renaming over a device such as
    // /dev/null, or a folder, would destroy it instead of writing to it.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return fail(error, "will not replace " + target.string() + ", which is no regular file", 0);
    // Unique per process and call, so writers in threads or processes never share one.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = target;
    temporary += "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return fail(error, "cannot create " + temporary.string(), errno);
    size_t done = 0;
    int code = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            code = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return fail(error, "cannot write " + target.string(), code);
    }
    return true;
}

}  // namespace host
