#include "host/process/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "host/process/find_program.h"

extern char** environ;

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// Both ends of a pipe, closed on destruction.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) read = fds[0], write = fds[1];
    }
    ~Pipe() {
        close_read();
        close_write();
    }
    void close_read() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    void close_write() {
        if (write >= 0) ::close(write);
        write = -1;
    }
    bool ok() const { return read >= 0 && write >= 0; }
};

// Spawn settings: the child leads a process group of its own (so a timeout
// kills what it started too), with no signal blocked and pipes as its output.
class SpawnSetup {
public:
    SpawnSetup(const Pipe& out, const Pipe& err) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions_, out.write, 1);
        posix_spawn_file_actions_adddup2(&actions_, err.write, 2);
        posix_spawnattr_init(&attr_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr_, &defaults);
        posix_spawnattr_setpgroup(&attr_, 0);
        posix_spawnattr_setflags(
            &attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    int spawn(pid_t& pid, const std::string& path, const std::vector<std::string>& argv) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        return posix_spawn(&pid, path.c_str(), &actions_, &attr_, args.data(), environ);
    }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
};

// Reads what is there into the stream's text, keeping up to `max` bytes.
// False at the end of the stream or on an error.
bool drain(int fd, std::string& text, std::size_t max) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    const std::size_t room = max > text.size() ? max - text.size() : 0;
    text.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    return true;
}

// The child's status once it has ended, without waiting.
bool reaped(pid_t pid, int& status) {
    pid_t r;
    do {
        r = waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    return r == pid;
}

// The program and its process group (it may have left the group). Only while
// the program is not yet reaped: after that its id may be another's.
void kill_all(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

void wait_for(pid_t pid, int& status) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessLimits& limits) {
    ProcessResult result;
    if (argv.empty()) return result;
    const std::string path = find_program(argv[0]);
    if (path.empty()) {
        result.outcome = ProcessResult::Outcome::not_found;
        result.error = ENOENT;
        return result;
    }
    Pipe out, err;
    if (!out.ok() || !err.ok()) {
        result.error = errno;
        return result;
    }
    pid_t pid = 0;
    {
        SpawnSetup setup(out, err);
        if (const int rc = setup.spawn(pid, path, argv); rc != 0) {
            result.error = rc;
            return result;
        }
    }
    out.close_write();
    err.close_write();

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits.timeout_ms);
    int status = 0;
    bool ended = false, out_open = true, err_open = true;
    // Until the program ends and its streams close. A stream some left-over
    // child still holds open is not waited for once the program has ended,
    // and such a child, no longer ours to name, is left alone.
    while (!ended || out_open || err_open) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 && ended) break;  // what a left-over child still writes is not ours
        if (left <= 0) {
            kill_all(pid);
            wait_for(pid, status);
            result.outcome = ProcessResult::Outcome::timed_out;
            return result;
        }
        pollfd fds[2] = {{out_open ? out.read : -1, POLLIN, 0},
                         {err_open ? err.read : -1, POLLIN, 0}};
        const int ready = poll(fds, 2, ended ? 0 : static_cast<int>(std::min<long long>(left, 50)));
        if (ready < 0 && errno != EINTR) {
            if (!ended) kill_all(pid);
            break;
        }
        if (ready > 0) {
            if (fds[0].revents) out_open = drain(out.read, result.out, limits.max_output);
            if (fds[1].revents) err_open = drain(err.read, result.err, limits.max_output);
            continue;
        }
        if (ended) break;
        ended = reaped(pid, status);
    }
    if (!ended) wait_for(pid, status);
    if (WIFEXITED(status)) {
        result.outcome = ProcessResult::Outcome::exited;
        result.exit_code = WEXITSTATUS(status);
    } else {
        result.outcome = ProcessResult::Outcome::killed;
        result.error = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return result;
}

}  // namespace host
