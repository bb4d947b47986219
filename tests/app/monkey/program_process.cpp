/*
 * Runs one program with its standard input fed from a pipe that the monkey writes script lines
 * into, and its standard error read back through a second pipe; standard output goes to /dev/null.
 * The constructor puts the child in a process group of its own, so kill(-pid_) reaches everything
 * it started. reap() records how the child ended, and running(), send(), answered(), wait_end()
 * and abort() all poll through it. answered() relies on send() counting lines, because the
 * program's report names the number of the line just sent.
 */
#include "app/monkey/program_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace monkey {

namespace {

// The pointers point into `strings`, so those strings must outlive the returned array; the
// trailing nullptr ends the list as exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

ProgramProcess::ProgramProcess(const std::vector<std::string>& argv,
                               const std::vector<std::string>& environment,
                               const std::string& folder) {
    // A program that dies while a line is on its way must not end the monkey.
    signal(SIGPIPE, SIG_IGN);
    // `in` carries the script to the child's standard input and `err` carries its standard error
    // back. Both pairs close on exec; only the copies made by dup2 onto descriptors 0 and 2
    // survive into the child.
    int in[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // A group of its own: a tracer in front of the program gets the same signals.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<std::string> args = argv, env = environment;
    const int rc = posix_spawnp(&pid_, args[0].c_str(), &actions, &attributes,
                                pointers(args).data(), pointers(env).data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, so reading `err` sees end of file once the child and all
    // its descendants have closed standard error.
    close(in[0]);
    close(err[1]);
    input_ = in[1];
    errors_fd_ = err[0];
    if (rc != 0) {
        pid_ = -1;
        ended_ = true;
        errors_ = "cannot start " + argv[0];
    }
}

ProgramProcess::~ProgramProcess() {
    if (!ended_ && pid_ > 0) {
        // With setpgroup 0, the child leads a group numbered by its own pid, so the negative pid
        // signals the whole group.
        kill(-pid_, SIGKILL);
        reap(true);
    }
    if (input_ >= 0) close(input_);
    if (errors_fd_ >= 0) close(errors_fd_);
}

void ProgramProcess::reap(bool block) {
    if (ended_ || pid_ <= 0) return;
    int status = 0;
    if (waitpid(pid_, &status, block ? 0 : WNOHANG) != pid_) return;
    ended_ = true;
    if (WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
}

bool ProgramProcess::running() {
    reap(false);
    return !ended_;
}

void ProgramProcess::read_errors(int timeout_ms) {
    if (errors_fd_ < 0) return;
    pollfd p{errors_fd_, POLLIN, 0};
    // Each call makes at most one read of up to 4096 bytes; a timeout or a poll error returns with
    // nothing appended.
    if (poll(&p, 1, timeout_ms) <= 0) return;
    char buffer[4096];
    const ssize_t n = read(errors_fd_, buffer, sizeof buffer);
    if (n > 0) {
        errors_.append(buffer, size_t(n));
    } else if (n == 0) {
        close(errors_fd_);  // the program (and everything it started) closed it
        errors_fd_ = -1;
    }
}

bool ProgramProcess::send(const std::string& line) {
    if (input_ < 0 || !running()) return false;
    const std::string bytes = line + "\n";
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(input_, bytes.data() + done, bytes.size() - done);
        // SIGPIPE is ignored, so writing to a program that closed its input fails here instead of
        // killing the monkey; a partial write loops on the rest.
        if (n <= 0) return false;
        done += size_t(n);
    }
    ++lines_;
    return true;
}

bool ProgramProcess::answered(double seconds) {
    if (!send("monkey-asks")) return false;
    const std::string answer = "automation line " + std::to_string(lines_) + ":";
    const auto start = std::chrono::steady_clock::now();
    size_t searched = 0;
    while (seconds_since(start) < seconds) {
        read_errors(20);
        // The search restarts answer.size() bytes before the previous end, so a report split
        // across two reads is still found. With 100 bytes already searched and an 18-byte answer,
        // it starts at 82.
        if (errors_.find(answer, searched > answer.size() ? searched - answer.size() : 0) !=
            std::string::npos)
            return true;
        searched = errors_.size();
        if (!running()) {
            // What it wrote before it ended.
            while (errors_fd_ >= 0) read_errors(200);
            return false;
        }
    }
    return false;
}

bool ProgramProcess::wait_end(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    do {
        read_errors(20);
        if (!running()) {
            while (errors_fd_ >= 0) read_errors(1000);
            return true;
        }
    } while (seconds_since(start) < seconds);
    return false;
}

void ProgramProcess::abort() {
    if (!running()) return;
    kill(-pid_, SIGABRT);
    // SIGABRT gives the program up to 20 seconds to finish; only after that does SIGKILL end the
    // group, and a blocking reap collects it.
    if (!wait_end(20)) {
        kill(-pid_, SIGKILL);
        reap(true);
    }
}

std::string ProgramProcess::outcome() const {
    if (!ended_) return "running";
    if (signal_) return "signal " + std::to_string(signal_);
    return "exit " + std::to_string(exit_code_);
}

}  // namespace monkey
