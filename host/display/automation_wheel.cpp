/*
 * Parses script lines as parse_automation does, but reads "wheel" with its own checks: the point
 * within ±32767 and 1 to 100 notches either way. Every other line goes to parse_automation
 * unchanged.
 */
#include "host/display/automation_wheel.h"

#include <charconv>
#include <vector>

namespace host::detail {
namespace {

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool number(std::string_view text, int& out, int low, int high) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= low && out <= high;
}

}  // namespace

bool parse_automation_line(std::string_view line, AutomationCommand& out, std::string& error) {
    const auto w = words(line);
    // Only the first word decides; any other line, blank ones included, is passed on whole and
    // trimmed there.
    if (w.empty() || w[0] != "wheel") return parse_automation(line, out, error);
    // Reset before the checks, so a failed wheel leaves `out` empty.
    out = AutomationCommand{};
    constexpr int kLimit = 32767, kNotches = 100;
    InputEvent e;
    e.kind = InputEvent::Kind::wheel;
    if (w.size() != 4 || !number(w[1], e.point.x, -kLimit, kLimit) ||
        !number(w[2], e.point.y, -kLimit, kLimit) ||
        !number(w[3], e.notches, -kNotches, kNotches) || e.notches == 0) {
        error =
            "\"wheel\" takes X Y in screen pixels and a number of notches from -100 to 100, "
            "not 0 (positive turns away from the user)";
        return false;
    }
    out.kind = AutomationCommand::Kind::input;
    out.now.push_back(e);
    return true;
}

}  // namespace host::detail
