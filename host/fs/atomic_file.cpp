#include "host/fs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>

namespace host {

namespace {

bool fail(std::string* error, const std::string& what, int code) {
    if (error != nullptr) *error = code == 0 ? what : what + ": " + std::strerror(code);
    return false;
}

// Renaming over a device such as /dev/null, or a folder, would destroy it
// instead of writing to it.
bool replaceable(const std::filesystem::path& target, std::string* error) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return fail(error, "will not replace " + target.string() + ", which is no regular file", 0);
    return true;
}

// 0, or the errno of the first failure to flush `path` (a file or a folder).
int sync_path(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    int code = ::fsync(fd) == 0 ? 0 : errno;
    // A folder that cannot be flushed (some file systems refuse) is no failure
    // of the replace: the rename itself has happened.
    if ((flags & O_DIRECTORY) != 0) code = 0;
    ::close(fd);
    return code;
}

// Holds a temporary name for this thread until destroyed; a thread asking
// for a name that is held waits, so writers of other files never do.
class TemporaryClaim {
public:
    explicit TemporaryClaim(std::string name) : name_(std::move(name)) {
        std::unique_lock<std::mutex> lock(mutex());
        changed().wait(lock, [&] { return held().count(name_) == 0; });
        held().insert(name_);
    }
    ~TemporaryClaim() {
        {
            const std::lock_guard<std::mutex> lock(mutex());
            held().erase(name_);
        }
        changed().notify_all();
    }
    TemporaryClaim(const TemporaryClaim&) = delete;
    TemporaryClaim& operator=(const TemporaryClaim&) = delete;

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::condition_variable& changed() {
        static std::condition_variable c;
        return c;
    }
    static std::set<std::string>& held() {
        static std::set<std::string> names;
        return names;
    }
    std::string name_;
};

int write_all(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

bool commit_replacement(const std::filesystem::path& temporary, const std::filesystem::path& target,
                        std::string* error) {
    if (!replaceable(target, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    int code = sync_path(temporary, O_RDONLY);
    if (code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return fail(error, "cannot replace " + target.string(), code);
    }
    const std::filesystem::path folder = target.parent_path();
    sync_path(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
    return true;
}

bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           std::string* error, unsigned mode) {
    if (!replaceable(target, error)) return false;
    std::filesystem::path temporary = target;
    temporary += "." + std::to_string(getpid()) + ".tmp";
    // One temporary name per file and process: writers of the same file take turns.
    const TemporaryClaim claim(temporary.string());
    // A stale file or link of that name (a killed process's) goes; a folder
    // standing there makes the exclusive open fail.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return fail(error, "cannot create " + temporary.string(), errno);
    int code = write_all(fd, bytes);
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return fail(error, "cannot write " + target.string(), code);
    }
    return commit_replacement(temporary, target, error);
}

}  // namespace host
