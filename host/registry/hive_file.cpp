#include "host/registry/hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/core/environment.h"
#include "host/fs/atomic_file.h"
#include "host/registry/registry.h"

namespace host {

std::filesystem::path registry_file() {
    return config_home() / "registry.reg";
}

namespace reg {
namespace {

// An exclusive flock held for the lifetime of the object.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0) return;
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string read_all(const std::filesystem::path& path) {
    std::string bytes;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace

HiveFile& HiveFile::instance() {
    static HiveFile* hive = new HiveFile;  // never destroyed: the log may use it at exit
    return *hive;
}

HiveFile::Stamp HiveFile::stamp_of_file() {
    Stamp s;
    struct stat st {};
    if (stat(registry_file().c_str(), &st) != 0) return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

void HiveFile::load() {
    stamp_ = stamp_of_file();
    hive_ = stamp_.exists ? parse(read_all(registry_file())) : Hive{};
    loaded_ = true;
}

void HiveFile::refresh() {
    // The file (or the folder it lies in) may change under us: another process,
    // a person with an editor, or a test pointing the config folder elsewhere.
    if (!loaded_ || !(stamp_of_file() == stamp_)) load();
}

bool HiveFile::write(const Hive& hive) {
    // Private to the user: it may hold what the program was told to keep.
    return host::write_file_atomically(registry_file(), serialize(hive), nullptr, 0600);
}

bool HiveFile::modify(const std::function<bool(Hive&)>& change) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(config_home(), ec);
    FileLock file_lock(config_home() / "registry.lock");
    if (!file_lock.held()) return false;
    load();  // the latest content, under the lock
    if (!change(hive_)) return true;
    const bool written = write(hive_);
    load();  // on failure this also drops the change that was not stored
    return written;
}

}  // namespace reg
}  // namespace host
