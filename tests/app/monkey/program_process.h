#pragma once
// One run of a program whose automation script is its standard input: lines
// are sent as the monkey makes them, and standard error is collected (the
// automation reports a line it does not know there, with its number, once the
// program has reached it: that is how the monkey learns that the program
// answered; sanitizer reports land there too).
#include <sys/types.h>

#include <string>
#include <vector>

namespace monkey {

class ProgramProcess {
public:
    // Starts `argv` in `folder` with exactly `environment`; running() is false
    // when it could not be started.
    ProgramProcess(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, const std::string& folder);
    // Kills what still runs.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool running();
    // Sends one script line; false once the program no longer reads.
    bool send(const std::string& line);
    // Sends a line the automation does not know and waits until the program
    // reports it: true when it did within `seconds`, false when the program
    // ended first or did not answer in time (see running()).
    bool answered(double seconds);
    // Waits up to `seconds` for the end; false when it still runs.
    bool wait_end(double seconds);
    // Ends a program that stopped answering with SIGABRT, so that the
    // sanitizer says where it was, then with SIGKILL.
    void abort();

    // "exit N", "signal N" or "running".
    std::string outcome() const;
    bool ended_cleanly() const { return ended_ && exit_code_ == 0; }
    const std::string& errors() const { return errors_; }
    int lines_sent() const { return lines_; }

private:
    void read_errors(int timeout_ms);
    void reap(bool block);

    pid_t pid_ = -1;
    int input_ = -1, errors_fd_ = -1;
    int lines_ = 0;
    bool ended_ = false;
    int exit_code_ = -1, signal_ = 0;
    std::string errors_;
};

}  // namespace monkey
