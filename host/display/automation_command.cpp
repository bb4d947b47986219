#include "host/display/automation_command.h"

#include <charconv>

#include "host/core/text.h"
#include "host/display/display.h"
#include "host/display/key_names.h"
#include "host/display/screen.h"

namespace host::detail {
namespace {

using Kind = InputEvent::Kind;

// The line split at spaces; `rest` keeps what follows the first word verbatim.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool number(std::string_view text, int& out, int low, int high) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= low && out <= high;
}

InputEvent pointer(Kind kind, Point p) {
    InputEvent e;
    e.kind = kind;
    e.point = p;
    return e;
}

InputEvent key_event(Kind kind, int vk) {
    InputEvent e;
    e.kind = kind;
    e.vk = vk;
    return e;
}

bool parse_point(const std::vector<std::string_view>& w, Point& p, std::string& error) {
    constexpr int kLimit = 32767;
    if (!number(w[1], p.x, -kLimit, kLimit) || !number(w[2], p.y, -kLimit, kLimit)) {
        error = "bad coordinates in \"" + std::string(w[0]) + "\": want X Y in screen pixels";
        return false;
    }
    return true;
}

bool parse_pointer(const std::vector<std::string_view>& w, AutomationCommand& out,
                   std::string& error) {
    const std::string_view name = w[0];
    const size_t want = name == "hold" ? 4 : 3;
    if (w.size() != want) {
        error = "\"" + std::string(name) + "\" takes " + (want == 4 ? "X Y MS" : "X Y") + ", not " +
                std::to_string(w.size() - 1) + " argument(s)";
        return false;
    }
    Point p;
    if (!parse_point(w, p, error)) return false;
    out.kind = AutomationCommand::Kind::input;
    out.now.push_back(pointer(Kind::pointer_move, p));
    if (name == "move") return true;
    if (name != "release") out.now.push_back(pointer(Kind::pointer_down, p));
    if (name == "tap" || name == "release") out.now.push_back(pointer(Kind::pointer_up, p));
    if (name == "hold") {
        if (!number(w[3], out.delay_ms, 0, 600000)) {
            error = "bad time in \"hold\": want milliseconds";
            return false;
        }
        out.later.push_back(pointer(Kind::pointer_up, p));
    }
    return true;
}

bool parse_key(const std::vector<std::string_view>& w, AutomationCommand& out, std::string& error) {
    if (w.size() != 2) {
        error = "\"" + std::string(w[0]) + "\" takes one key name, such as Enter or ctrl+A";
        return false;
    }
    KeyChord chord;
    if (!parse_key_chord(w[1], chord)) {
        error = "unknown key \"" + std::string(w[1]) + "\"";
        return false;
    }
    out.kind = AutomationCommand::Kind::input;
    const bool down = w[0] != "keyup", up = w[0] != "keydown";
    if (down) {
        for (int m : chord.modifiers) out.now.push_back(key_event(Kind::key_down, m));
        out.now.push_back(key_event(Kind::key_down, chord.vk));
    }
    if (up) {
        // A person's key comes up after the press has been handled, including
        // what the press posted; a form that handles the press late (as a
        // posted message) must still see it before the release.
        std::vector<InputEvent>& release = down ? out.when_idle : out.now;
        release.push_back(key_event(Kind::key_up, chord.vk));
        for (auto it = chord.modifiers.rbegin(); it != chord.modifiers.rend(); ++it)
            release.push_back(key_event(Kind::key_up, *it));
    }
    return true;
}

// "wheel X Y N": N notches at a screen point (positive away from the user).
bool parse_wheel(const std::vector<std::string_view>& w, AutomationCommand& out,
                 std::string& error) {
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

}  // namespace

bool parse_automation(std::string_view line, AutomationCommand& out, std::string& error) {
    out = AutomationCommand{};
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    const auto w = words(line);
    if (w.empty() || w[0].front() == '#') return true;
    const std::string_view name = w[0];
    if (name == "tap" || name == "press" || name == "move" || name == "release" || name == "hold")
        return parse_pointer(w, out, error);
    if (name == "key" || name == "keydown" || name == "keyup") return parse_key(w, out, error);
    if (name == "wheel") return parse_wheel(w, out, error);
    if (name == "type") {
        // The text is the rest of the line after one space, spaces kept.
        const size_t at = line.find("type") + 4;
        const std::string_view text = at < line.size() ? line.substr(at + 1) : std::string_view();
        InputEvent e;
        e.kind = Kind::text;
        e.text = utf8_to_utf16(text);
        out.kind = AutomationCommand::Kind::input;
        if (!e.text.empty()) out.now.push_back(std::move(e));
        return true;
    }
    if (name == "drop") {
        // A file dropped onto the window: its host path is the rest of the line.
        const size_t at = line.find("drop") + 4;
        const std::string_view path = at < line.size() ? line.substr(at + 1) : std::string_view();
        if (path.empty()) {
            error = "\"drop\" takes a file's path";
            return false;
        }
        InputEvent e;
        e.kind = Kind::drop_file;
        e.text = utf8_to_utf16(path);
        out.kind = AutomationCommand::Kind::input;
        out.now.push_back(std::move(e));
        return true;
    }
    if (name == "wait") {
        if (w.size() != 2 || !number(w[1], out.delay_ms, 0, 600000)) {
            error = "\"wait\" takes a time in milliseconds";
            return false;
        }
        out.kind = AutomationCommand::Kind::wait;
        return true;
    }
    if (name == "shot") {
        if (w.size() != 2) {
            error = "\"shot\" takes one file name, such as screen.png";
            return false;
        }
        out.kind = AutomationCommand::Kind::shot;
        out.file = std::string(w[1]);
        return true;
    }
    if (name == "resize") {
        if (w.size() != 3 || !number(w[1], out.size.width, 1, 16384) ||
            !number(w[2], out.size.height, 1, 16384)) {
            error = "\"resize\" takes a width and a height in pixels";
            return false;
        }
        out.kind = AutomationCommand::Kind::resize;
        return true;
    }
    if (name == "close") {
        if (w.size() != 1) {
            error = "\"close\" takes nothing";
            return false;
        }
        out.kind = AutomationCommand::Kind::close;
        InputEvent e;
        e.kind = Kind::close;
        out.now.push_back(e);
        return true;
    }
    error = "unknown command \"" + std::string(name) + "\"";
    return false;
}

bool start_automation(const AutomationCommand& command, std::string& error) {
    Screen* screen = current_screen();
    if (!screen || screen->kind() != DisplayKind::headless) {
        error = "automation drives the headless display, and none is open";
        return false;
    }
    for (const InputEvent& e : command.now) screen->backend().inject(e, 0);
    for (const InputEvent& e : command.later) screen->backend().inject(e, command.delay_ms);
    switch (command.kind) {
        case AutomationCommand::Kind::shot:
            if (!save_screen_png(command.file)) {
                error = "cannot write \"" + command.file + "\"";
                return false;
            }
            return true;
        case AutomationCommand::Kind::resize:
            change_screen_size(command.size);
            return true;
        default:
            return true;
    }
}

void finish_automation(const AutomationCommand& command) {
    Screen* screen = current_screen();
    if (!screen) return;
    for (const InputEvent& e : command.when_idle) screen->backend().inject(e, 0);
}

}  // namespace host::detail
