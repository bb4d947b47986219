#pragma once
// The script of TUNELATHE_AUTOMATION: a file, or "-" for standard input (read
// by a thread of its own, so the program runs on while a line is awaited).
// Each command runs once the program is idle; errors go to standard error
// with their line number, and the script goes on with the next line.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "host/display/automation_command.h"
#include "host/display/screen.h"

namespace host::detail {

class AutomationScript final : public IdleTask {
public:
    // Null (and a message on standard error) when the file cannot be read.
    static std::unique_ptr<AutomationScript> open(const std::string& source, Screen& screen);
    ~AutomationScript() override;

    int on_idle() override;

private:
    AutomationScript() = default;
    // The lines read so far; shared with the reader of standard input, which
    // may outlive the script (a read cannot be interrupted).
    struct Inbox {
        std::mutex lock;
        std::deque<std::string> lines;
        Screen* screen = nullptr;  // woken for every line; null once the script is gone
    };
    static void read_input(std::shared_ptr<Inbox> inbox);
    // The next line; false while none is there yet (or the script is over).
    bool next_line(std::string& line);

    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    int line_number_ = 0;
    uint64_t wait_until_ = 0;  // a running `wait`
    // The command whose `when_idle` input is due at the next idle turn.
    AutomationCommand unfinished_;
};

}  // namespace host::detail
