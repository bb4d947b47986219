// Automation scripts come from files and standard input: any bytes, split into
// lines as the script reader splits them, must parse without harm, and what a
// line parses to must lie within the language's limits (so carrying it out
// cannot ask for an absurd screen, wait or wheel turn).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/display/automation_command.h"

namespace {

using host::detail::AutomationCommand;
using host::detail::InputEvent;

void check(bool holds) {
    if (!holds) std::abort();
}

bool on_screen_plane(host::Point p) {
    return p.x >= -32767 && p.x <= 32767 && p.y >= -32767 && p.y <= 32767;
}

void check_events(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        check(on_screen_plane(e.point));
        if (e.kind == InputEvent::Kind::wheel) check(e.notches != 0 && std::abs(e.notches) <= 100);
        if (e.kind == InputEvent::Kind::key_down || e.kind == InputEvent::Kind::key_up)
            check(e.vk > 0 && e.vk <= 0xFF);
        if (e.kind == InputEvent::Kind::drop_file) check(!e.text.empty());
    }
}

void parse_line(std::string_view line) {
    AutomationCommand command;
    std::string error;
    if (!host::detail::parse_automation(line, command, error)) {
        check(!error.empty());
        return;
    }
    check(error.empty());
    check(command.delay_ms >= 0 && command.delay_ms <= 600000);
    if (command.kind == AutomationCommand::Kind::resize)
        check(command.size.width >= 1 && command.size.width <= 16384 && command.size.height >= 1 &&
              command.size.height <= 16384);
    if (command.kind == AutomationCommand::Kind::shot) check(!command.file.empty());
    if (command.kind == AutomationCommand::Kind::none)
        check(command.now.empty() && command.later.empty() && command.when_idle.empty());
    check_events(command.now);
    check_events(command.later);
    check_events(command.when_idle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at <= script.size();) {
        const size_t end = std::min(script.find('\n', at), script.size());
        parse_line(script.substr(at, end - at));
        at = end + 1;
    }
    return 0;
}
