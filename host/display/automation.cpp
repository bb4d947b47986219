/*
 * Runs one line to completion: it parses and starts the command, pumps messages through any wait,
 * lets the program settle, then sends the deferred key releases and settles again.
 */
#include "host/display/automation.h"

#include "host/core/tick_count.h"
#include "host/display/automation_command.h"
#include "host/display/display.h"
#include "host/window/message_queue.h"

namespace host {

bool run_automation_command(std::string_view line, std::string* error) {
    detail::AutomationCommand command;
    std::string why;
    if (!detail::parse_automation(line, command, why) || !detail::start_automation(command, why)) {
        if (error) *error = why;
        return false;
    }
    if (command.kind == detail::AutomationCommand::Kind::wait) {
        // The program runs (timers included) for the time given.
        const uint64_t until = monotonic_ms() + static_cast<uint64_t>(command.delay_ms);
        for (uint64_t now = monotonic_ms(); now < until; now = monotonic_ms()) {
            pump_until_idle();
            // Each pump leaves the rest of the time as the limit for the next sleep; for "wait
            // 500" begun at 1000 ms, a pump that ends at 1200 sleeps at most 300 ms.
            wait_message(static_cast<int>(until - now));
        }
    }
    pump_until_idle();
    if (!command.when_idle.empty()) {
        detail::finish_automation(command);
        pump_until_idle();
    }
    return true;
}

}  // namespace host
