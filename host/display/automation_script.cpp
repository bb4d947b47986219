/*
 * An idle task that feeds a script to the program, one command per idle turn. open() either reads
 * a whole file into the shared inbox or, for "-", starts a detached thread that appends lines from
 * standard input and wakes the screen. Each on_idle first finishes the previous command's deferred
 * input, then takes lines until one does something, and returns how long the screen may sleep.
 */
#include "host/display/automation_script.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "host/core/tick_count.h"
#include "host/display/automation_command.h"

namespace host::detail {

std::unique_ptr<AutomationScript> AutomationScript::open(const std::string& source,
                                                         Screen& screen) {
    std::unique_ptr<AutomationScript> script(new AutomationScript);
    if (source == "-") {
        script->inbox_->screen = &screen;
        // The detached thread holds its own reference to the inbox, which therefore outlives the
        // script while a read is pending.
        std::thread(&AutomationScript::read_input, script->inbox_).detach();
        return script;
    }
    std::ifstream file(source);
    if (!file) {
        std::fprintf(stderr, "tunelathe: cannot read the automation script \"%s\"\n",
                     source.c_str());
        return nullptr;
    }
    for (std::string line; std::getline(file, line);) script->inbox_->lines.push_back(line);
    return script;
}

AutomationScript::~AutomationScript() {
    std::lock_guard guard(inbox_->lock);
    // Clearing the screen under the lock stops the reader from waking a screen that may be gone.
    inbox_->screen = nullptr;
}

void AutomationScript::read_input(std::shared_ptr<Inbox> inbox) {
    // The screen is woken for every line, so that it runs the line once idle.
    for (std::string line; std::getline(std::cin, line);) {
        std::lock_guard guard(inbox->lock);
        inbox->lines.push_back(line);
        if (inbox->screen) inbox->screen->wake();
    }
}

bool AutomationScript::next_line(std::string& line) {
    std::lock_guard guard(inbox_->lock);
    if (inbox_->lines.empty()) return false;
    line = std::move(inbox_->lines.front());
    inbox_->lines.pop_front();
    return true;
}

int AutomationScript::on_idle() {
    const uint64_t now = monotonic_ms();
    // While a wait runs, the remaining time is returned; "wait 300" begun at 1000 ms and polled at
    // 1100 returns 200.
    if (wait_until_ > now) return static_cast<int>(wait_until_ - now);
    wait_until_ = 0;
    if (!unfinished_.when_idle.empty()) {
        finish_automation(unfinished_);
        unfinished_ = AutomationCommand{};
        return 0;
    }
    std::string line;
    // Comments and empty lines take no turn of their own.
    while (next_line(line)) {
        ++line_number_;
        AutomationCommand command;
        std::string error;
        // A failing line is reported and skipped, and the loop takes the next one in the same
        // turn.
        if (!parse_automation(line, command, error) || !start_automation(command, error)) {
            std::fprintf(stderr, "tunelathe: automation line %d: %s\n", line_number_,
                         error.c_str());
            continue;
        }
        if (command.kind == AutomationCommand::Kind::none) continue;
        if (command.kind == AutomationCommand::Kind::wait) {
            wait_until_ = monotonic_ms() + static_cast<uint64_t>(command.delay_ms);
            return command.delay_ms;
        }
        unfinished_ = std::move(command);
        return 0;  // the rest of it, or the next line, once its effects are handled
    }
    // Nothing to run now; from standard input, a later line wakes the screen.
    return -1;
}

}  // namespace host::detail
