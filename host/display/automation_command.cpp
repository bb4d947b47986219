/*
 * Turns one script line into an AutomationCommand and carries it out on the current screen.
 * parse_automation trims the line end, splits it into words and hands it to the parser that kVerbs
 * lists for its verb. Each parser fills `now`, `later` or `when_idle` with input events, or sets
 * its kind's own fields. start_automation injects `now` at once and `later` after delay_ms, then
 * takes a shot or resizes. The caller runs finish_automation only after the program is idle, and
 * it injects `when_idle`.
 */
#include "host/display/automation_command.h"

#include <charconv>

#include "host/core/text.h"
#include "host/display/display.h"
#include "host/display/key_names.h"
#include "host/display/screen.h"

namespace host::detail {
namespace {

using Kind = InputEvent::Kind;

// One line of a script: its words (split at spaces and tabs) and the line
// itself, for the verbs whose argument is the rest of the line verbatim.
struct Line {
    std::string_view text;
    std::vector<std::string_view> words;

    // What follows the verb after one separator, spaces kept; empty when
    // nothing does.
    std::string_view rest() const {
        // The verb ends at its offset in the text plus its length, and one separator is skipped
        // after it; for "type  hi" the verb ends at 4 and the rest is " hi", with the second space
        // kept. Needs a nonempty `words`, which parse_automation checks before any parser runs.
        const size_t at = static_cast<size_t>(words[0].data() - text.data()) + words[0].size();
        return at < text.size() ? text.substr(at + 1) : std::string_view();
    }
    std::string verb() const { return std::string(words[0]); }
};

// The words are views into `line` and live only as long as its text; a run of spaces or tabs
// yields no empty word.
std::vector<std::string_view> split_words(std::string_view line) {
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

// The whole text must be a decimal int within [low, high]; trailing characters, a leading '+'
// (from_chars rejects it) or an overflow all fail.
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

InputEvent text_event(Kind kind, std::string_view utf8) {
    InputEvent e;
    e.kind = kind;
    e.text = utf8_to_utf16(utf8);
    return e;
}

bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

constexpr int kCoordinateLimit = 32767;
constexpr int kLongestWaitMs = 600000;

// tap | press | move | release X Y, hold X Y MS
bool parse_pointer(const Line& line, AutomationCommand& out, std::string& error) {
    const auto& w = line.words;
    const std::string_view name = w[0];
    const size_t want = name == "hold" ? 4 : 3;
    if (w.size() != want)
        return fail(error, "\"" + line.verb() + "\" takes " + (want == 4 ? "X Y MS" : "X Y") +
                               ", not " + std::to_string(w.size() - 1) + " argument(s)");
    Point p;
    if (!number(w[1], p.x, -kCoordinateLimit, kCoordinateLimit) ||
        !number(w[2], p.y, -kCoordinateLimit, kCoordinateLimit))
        return fail(error, "bad coordinates in \"" + line.verb() + "\": want X Y in screen pixels");
    if (name == "hold" && !number(w[3], out.delay_ms, 0, kLongestWaitMs))
        return fail(error, "bad time in \"hold\": want milliseconds");
    out.kind = AutomationCommand::Kind::input;
    // Every pointer verb starts with a move to the point. After it, press adds only the down,
    // release only the up, tap both, and hold adds the down now and queues its up in `later` for
    // delay_ms.
    out.now.push_back(pointer(Kind::pointer_move, p));
    if (name == "move") return true;
    if (name != "release") out.now.push_back(pointer(Kind::pointer_down, p));
    if (name == "tap" || name == "release") out.now.push_back(pointer(Kind::pointer_up, p));
    if (name == "hold") out.later.push_back(pointer(Kind::pointer_up, p));
    return true;
}

// key | keydown | keyup NAME
bool parse_key(const Line& line, AutomationCommand& out, std::string& error) {
    const auto& w = line.words;
    if (w.size() != 2)
        return fail(error, "\"" + line.verb() + "\" takes one key name, such as Enter or ctrl+A");
    KeyChord chord;
    if (!parse_key_chord(w[1], chord))
        return fail(error, "unknown key \"" + std::string(w[1]) + "\"");
    out.kind = AutomationCommand::Kind::input;
    // key sends downs and then ups, keydown only the downs, keyup only the ups; modifiers go down
    // before the key and come up after it in reverse, so [ctrl, shift] with A gives ctrl, shift, A
    // down, then A, shift, ctrl up.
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

// wheel X Y N: N notches at a screen point (positive away from the user).
bool parse_wheel(const Line& line, AutomationCommand& out, std::string& error) {
    constexpr int kNotches = 100;
    const auto& w = line.words;
    InputEvent e;
    e.kind = Kind::wheel;
    // The point and notches are read straight into the event; on a failure it is dropped and `out`
    // keeps the reset state parse_automation gave it.
    if (w.size() != 4 || !number(w[1], e.point.x, -kCoordinateLimit, kCoordinateLimit) ||
        !number(w[2], e.point.y, -kCoordinateLimit, kCoordinateLimit) ||
        !number(w[3], e.notches, -kNotches, kNotches) || e.notches == 0)
        return fail(error,
                    "\"wheel\" takes X Y in screen pixels and a number of notches from -100 to "
                    "100, not 0 (positive turns away from the user)");
    out.kind = AutomationCommand::Kind::input;
    out.now.push_back(e);
    return true;
}

// type TEXT: the rest of the line, spaces kept; nothing to type is no error.
bool parse_type(const Line& line, AutomationCommand& out, std::string&) {
    out.kind = AutomationCommand::Kind::input;
    // An empty rest still makes the kind input rather than none, so the script gives the line a
    // turn of its own.
    InputEvent e = text_event(Kind::text, line.rest());
    if (!e.text.empty()) out.now.push_back(std::move(e));
    return true;
}

// drop PATH: a file dropped onto the window, its host path the rest of the line.
bool parse_drop(const Line& line, AutomationCommand& out, std::string& error) {
    const std::string_view path = line.rest();
    if (path.empty()) return fail(error, "\"drop\" takes a file's path");
    out.kind = AutomationCommand::Kind::input;
    // The path is the rest of the line verbatim, so spaces inside it are kept; it is carried as
    // UTF-16 text.
    out.now.push_back(text_event(Kind::drop_file, path));
    return true;
}

bool parse_wait(const Line& line, AutomationCommand& out, std::string& error) {
    const auto& w = line.words;
    // Only the delay is set here; the waiting itself is done by whoever runs the command.
    if (w.size() != 2 || !number(w[1], out.delay_ms, 0, kLongestWaitMs))
        return fail(error, "\"wait\" takes a time in milliseconds");
    out.kind = AutomationCommand::Kind::wait;
    return true;
}

bool parse_shot(const Line& line, AutomationCommand& out, std::string& error) {
    if (line.words.size() != 2)
        return fail(error, "\"shot\" takes one file name, such as screen.png");
    out.kind = AutomationCommand::Kind::shot;
    // The file name is the second word alone, so it cannot contain spaces.
    out.file = std::string(line.words[1]);
    return true;
}

bool parse_resize(const Line& line, AutomationCommand& out, std::string& error) {
    constexpr int kLargest = 16384;
    const auto& w = line.words;
    if (w.size() != 3 || !number(w[1], out.size.width, 1, kLargest) ||
        !number(w[2], out.size.height, 1, kLargest))
        return fail(error, "\"resize\" takes a width and a height in pixels");
    out.kind = AutomationCommand::Kind::resize;
    return true;
}

bool parse_close(const Line& line, AutomationCommand& out, std::string& error) {
    if (line.words.size() != 1) return fail(error, "\"close\" takes nothing");
    out.kind = AutomationCommand::Kind::close;
    // Besides setting the kind, a close event is injected, as if the window had been closed.
    InputEvent e;
    e.kind = Kind::close;
    out.now.push_back(e);
    return true;
}

using Parser = bool (*)(const Line&, AutomationCommand&, std::string&);

struct Verb {
    std::string_view name;
    Parser parse;
};

// The language: every verb and the parser of its arguments.
constexpr Verb kVerbs[] = {
    {"tap", parse_pointer},     {"press", parse_pointer}, {"move", parse_pointer},
    {"release", parse_pointer}, {"hold", parse_pointer},  {"key", parse_key},
    {"keydown", parse_key},     {"keyup", parse_key},     {"wheel", parse_wheel},
    {"type", parse_type},       {"drop", parse_drop},     {"wait", parse_wait},
    {"shot", parse_shot},       {"resize", parse_resize}, {"close", parse_close},
};

}  // namespace

bool parse_automation(std::string_view text, AutomationCommand& out, std::string& error) {
    // Reset first, so a blank or comment line returns with kind none and nothing to inject.
    out = AutomationCommand{};
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    const Line line{text, split_words(text)};
    // Any first word that begins with '#' makes a comment, such as "#x", not only "# ...".
    if (line.words.empty() || line.words[0].front() == '#') return true;  // comment, blank line
    for (const Verb& verb : kVerbs)
        if (verb.name == line.words[0]) return verb.parse(line, out, error);
    return fail(error, "unknown command \"" + line.verb() + "\"");
}

bool start_automation(const AutomationCommand& command, std::string& error) {
    Screen* screen = current_screen();
    // With a desktop window the command fails here, before anything is injected.
    if (!screen || !screen->backend().takes_automation()) {
        error = "automation drives the headless display, and none is open";
        return false;
    }
    // The second argument to inject is a delay: `now` goes in with 0 and `later` with delay_ms,
    // before the kind's own action.
    for (const InputEvent& e : command.now) screen->inject(e, 0);
    for (const InputEvent& e : command.later) screen->inject(e, command.delay_ms);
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
    // Without a screen the deferred releases are dropped.
    if (!screen) return;
    for (const InputEvent& e : command.when_idle) screen->inject(e, 0);
}

}  // namespace host::detail
