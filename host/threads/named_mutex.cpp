#include "host/threads/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "host/core/text.h"
#include "host/window/meeting_folder.h"

namespace host {

// One per name in the process: the lock file and who in this process owns it.
struct NamedMutex::Shared {
    int fd = -1;
    pid_t pid = getpid();  // a forked child opens the file anew: flock locks follow the open file
    std::mutex lock;
    std::condition_variable released;
    std::thread::id owner;
    int depth = 0;
    ~Shared() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

std::mutex table_lock;
std::map<std::u16string, std::weak_ptr<NamedMutex::Shared>> table;

std::string file_name(std::u16string_view name) {
    std::string safe;
    for (char c : utf16_to_utf8(name)) safe.push_back(c == '/' || c == '\\' || c == '\0' ? '_' : c);
    return "tunelathe-" + safe + ".lock";
}

}  // namespace

NamedMutex::NamedMutex(std::u16string_view name) {
    std::lock_guard guard(table_lock);
    auto& slot = table[std::u16string(name)];
    shared_ = slot.lock();
    if (shared_ && shared_->pid == getpid()) return;
    shared_.reset();
    auto shared = std::make_shared<Shared>();
    // In the processes' private meeting folder: in a shared one another user
    // could hold the lock and keep every copy from starting.
    const std::filesystem::path folder = meeting_folder();
    if (folder.empty()) return;
    const std::filesystem::path path = folder / file_name(name);
    shared->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (shared->fd < 0) return;
    slot = shared;
    shared_ = std::move(shared);
}

NamedMutex::~NamedMutex() {
    // Gives back this handle's share at once, whichever thread closes it: unlock()
    // only works on the owning thread and would never bring depth_ down here.
    if (!shared_ || depth_ == 0) return;
    std::lock_guard guard(shared_->lock);
    shared_->depth -= depth_;
    if (shared_->depth == 0) {
        flock(shared_->fd, LOCK_UN);
        shared_->owner = {};
        shared_->released.notify_all();
    }
}

bool NamedMutex::is_valid() const {
    return shared_ != nullptr;
}

bool NamedMutex::lock(int timeout_ms) {
    if (!shared_) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    const auto me = std::this_thread::get_id();
    std::unique_lock guard(shared_->lock);
    auto free_here = [&] { return shared_->depth == 0 || shared_->owner == me; };
    for (;;) {
        // First the threads of this process...
        if (timeout_ms < 0) {
            shared_->released.wait(guard, free_here);
        } else if (!shared_->released.wait_until(guard, deadline, free_here)) {
            return false;
        }
        if (shared_->depth > 0) break;  // owned by this thread already
        // ...then the other processes, polling so that a timeout is honoured.
        if (flock(shared_->fd, LOCK_EX | LOCK_NB) == 0) {
            shared_->owner = me;
            break;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (timeout_ms >= 0 && Clock::now() >= deadline) return false;
        guard.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        guard.lock();
    }
    ++shared_->depth;
    ++depth_;
    return true;
}

void NamedMutex::unlock() {
    if (!shared_ || depth_ == 0) return;
    std::lock_guard guard(shared_->lock);
    if (shared_->depth == 0 || shared_->owner != std::this_thread::get_id()) return;
    --depth_;
    if (--shared_->depth == 0) {
        flock(shared_->fd, LOCK_UN);
        shared_->owner = {};
        shared_->released.notify_all();
    }
}

}  // namespace host
