#pragma once
// Runs a desktop program to its end and collects what it says: no shell (the
// arguments reach it as they are), standard input from /dev/null, standard
// output and error captured up to a bound, and a time limit after which the
// program and every process it started are killed. Any thread; the call
// blocks until the program ends or is killed.
#include <cstddef>
#include <string>
#include <vector>

namespace host {

struct ProcessLimits {
    int timeout_ms = 10000;
    // Bytes kept of each stream; the rest is read and dropped, so a chatty
    // program never blocks on a full pipe.
    std::size_t max_output = 64 * 1024;
};

struct ProcessResult {
    enum class Outcome {
        exited,       // exit_code holds its status
        not_found,    // no such program on PATH
        not_started,  // the system would not start it (error holds errno)
        timed_out,    // killed at the time limit
        killed,       // ended by a signal (error holds it)
    };
    Outcome outcome = Outcome::not_started;
    int exit_code = -1;
    int error = 0;
    std::string out;
    std::string err;

    bool succeeded() const { return outcome == Outcome::exited && exit_code == 0; }
};

// argv[0] is the program, found as find_program() does.
ProcessResult run_process(const std::vector<std::string>& argv, const ProcessLimits& limits = {});

}  // namespace host
