#pragma once
// One line of the automation language (automation.h), parsed and carried out
// on the headless screen: pointer and key input is injected (a hold's release
// after its time), the other commands act at once. The parser is a table of
// verbs and the parsers of their arguments; it takes any bytes (scripts come
// from files and standard input). Internal to host/display.
#include <string>
#include <string_view>
#include <vector>

#include "host/display/input_event.h"

namespace host::detail {

struct AutomationCommand {
    enum class Kind { none, input, wait, shot, resize, close };
    Kind kind = Kind::none;       // none: a comment or an empty line
    std::vector<InputEvent> now;  // injected at once, in order
    // Injected once the program has handled `now` and is idle again: a key's
    // release, which must not overtake what its press posted.
    std::vector<InputEvent> when_idle;
    std::vector<InputEvent> later;  // injected after delay_ms (a hold's release)
    int delay_ms = 0;               // wait, hold
    std::string file;               // shot
    Size size;                      // resize
};

// False with the reason for an unknown or malformed command.
bool parse_automation(std::string_view line, AutomationCommand& out, std::string& error);
// Carries out everything but the waiting and `when_idle`; false with the
// reason on failure.
bool start_automation(const AutomationCommand& command, std::string& error);
// Injects `when_idle`; called once the program is idle after start_automation.
void finish_automation(const AutomationCommand& command);

}  // namespace host::detail
