/*
 * Runs the real program for one life after another and tallies what it reached into report_, which
 * every member shares. run() starts lives until a fault turns up or the time is spent, and reads
 * the diagnostic log and the opener's record after each life. live() starts the process,
 * optionally under the write trace, replays kept lines and then sends random steps, and checks
 * each one with the watchdog. After each answered step it counts the open windows, and at the end
 * it judges the exit, standard error and the traced writes.
 */
#include "app/monkey/monkey.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/monkey/monkey_moves.h"
#include "app/monkey/program_process.h"
#include "app/monkey/write_trace.h"
#include "host/core/text.h"
#include "host/window/remote_windows.h"

namespace monkey {

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a sanitizer or the program's fatal report leaves on standard error.
std::string report_in(const std::string& errors) {
    // The marks are tried in list order, so the first mark in this list that occurs wins, not the
    // earliest in the text; the excerpt starts up to 200 bytes before it, e.g. a mark at 50 gives
    // substr(0, 6000).
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                             "AddressSanitizer:DEADLYSIGNAL", "terminate called"}) {
        const size_t at = errors.find(mark);
        if (at != std::string::npos) return errors.substr(at > 200 ? at - 200 : 0, 6000);
    }
    return {};
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string last_lines(const std::string& text, int count) {
    // Walks back count+1 newlines, the extra one skipping the trailing newline: "a\nb\nc\n" with
    // count 1 stops at 3 and returns "c\n"; with too few newlines rfind gives npos and the whole
    // text is returned.
    size_t at = text.size();
    for (int i = 0; i <= count && at != std::string::npos && at > 0; ++i)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

}  // namespace

bool parse_life_start(const std::string& line, LifeStart& out) {
    std::istringstream words(line);
    std::string hash, monkey, life, number, file, speed;
    LifeStart read;
    // "life" and "N:" are read but not checked; out is only written on success, so a failed parse
    // leaves the caller's defaults untouched.
    if (!(words >> hash >> monkey >> life >> number >> file >> read.file >> speed >> read.speed) ||
        hash != "#" || monkey != "monkey" || file != "file" || speed != "speed")
        return false;
    out = read;
    return true;
}

const std::vector<std::string>& everything_to_see() {
    static const std::vector<std::string> all = {"panel file",        "panel start",
                                                 "panel finish",      "panel save",
                                                 "panel exact-start", "panel exact-finish",
                                                 "form FormSave",     "form FormYesNo",
                                                 "form FormReport",   "form FormConverting",
                                                 "form FormAbout",    "message box",
                                                 "popup menu",        "opener"};
    return all;
}

std::string MonkeyReport::summary() const {
    std::ostringstream out;
    out << "lives " << lives << ", steps " << steps << " (";
    const char* separator = "";
    for (const auto& [kind, count] : kinds) {
        out << separator << kind << " " << count;
        separator = ", ";
    }
    out << ")\nseen:";
    for (const auto& [place, count] : seen) out << " [" << place << " " << count << "]";
    out << "\nnot seen:";
    for (const std::string& s : everything_to_see())
        if (!seen.count(s)) out << " [" << s << "]";
    out << "\n" << (faults.empty() ? "no faults" : std::to_string(faults.size()) + " fault(s)");
    for (const std::string& f : faults) out << "\n--- " << f;
    return out.str();
}

Monkey::Monkey(MonkeyOptions options) : options_(std::move(options)) {
    // This process lists the program's windows where the device's programs meet.
    setenv("TUNELATHE_TEMP", device_.temp().c_str(), 1);
}

MonkeyReport Monkey::run() {
    const auto start = Clock::now();
    // Life 0 always runs, even with no seconds left; later lives need random steps and time, so a
    // replay-only run has exactly one life.
    for (int life = 0; report_.faults.empty(); ++life) {
        const double left = options_.seconds - seconds_since(start);
        if (life > 0 && (left <= 0 || !options_.random_steps)) break;
        const bool clean = live(life, left);
        read_log();
        if (!clean) break;
    }
    std::ifstream opened(device_.opened_file());
    for (std::string line; std::getline(opened, line);) ++report_.seen["opener"];
    return report_;
}

bool Monkey::live(int life, double seconds_left) {
    ++report_.lives;
    // Both generators derive from the seed and the life, so the same seed replays the same starts
    // and steps.
    MonkeyMoves moves(options_.seed * 7919u + unsigned(life));
    std::mt19937 pick(options_.seed + unsigned(life));
    // Lives take turns: the song, a file that is no audio, a ringtone from
    // the ringtone folder, nothing; the sound at speed 0 (a song is over at
    // once), real time or four times that. A kept finding says how its life
    // began in its first line.
    LifeStart begin{life % 4 == 0 ? 0 : int(pick() % device_.command_lines().size()),
                    std::vector<double>{0, 1, 4}[pick() % 3]};
    size_t replayed = 0;
    // A parsable first replay line overrides the start and is skipped as a step by starting
    // replayed at 1.
    if (!options_.replay.empty() && parse_life_start(options_.replay[0], begin)) replayed = 1;
    // Every other life runs under the write trace; the others keep the leak
    // check, which cannot work under a tracer.
    const std::filesystem::path trace_file =
        device_.folder() / ("trace-" + std::to_string(life) + ".txt");
    std::vector<std::string> argv =
        life % 2 ? std::vector<std::string>{} : write_trace_command(trace_file);
    const bool traced = !argv.empty();
    argv.push_back(options_.program.string());
    const std::string& file =
        device_.command_lines()[size_t(begin.file) % device_.command_lines().size()];
    if (!file.empty()) argv.push_back(file);
    ProgramProcess program(argv, device_.environment(begin.speed, !traced),
                           device_.folder().string());

    // This first line has the form parse_life_start reads, so a kept script restarts its life the
    // same way.
    std::string script = "# monkey life " + std::to_string(life) + ": file " +
                         std::to_string(begin.file) + " speed " + std::to_string(begin.speed) +
                         "\n";
    // Records the fault with recent script and stderr tails, keeps the whole script for keep(),
    // and kills the program; returning false lets each caller end the life with return fault(...).
    auto fault = [&](const std::string& what) {
        report_.faults.push_back("life " + std::to_string(life) + " (" + program.outcome() +
                                 "): " + what + "\nlast lines sent:\n" + last_lines(script, 12) +
                                 "\nstandard error:\n" + last_lines(program.errors(), 60));
        report_.script = script;
        program.abort();
        return false;
    };
    auto send_step = [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            // The line joins the script before it is sent, so a line whose send failed still
            // appears among the last lines sent.
            script += line + "\n";
            if (!program.send(line)) return false;
        }
        return true;
    };

    if (!program.answered(options_.watchdog_seconds))
        return program.running() ? fault("no answer after the start")
                                 : fault("ended during the start");
    const auto start = Clock::now();
    for (;;) {
        Step step;
        if (replayed < options_.replay.size()) {
            step = {"replay", {options_.replay[replayed++]}};
        } else if (options_.random_steps && seconds_since(start) < seconds_left) {
            step = moves.next();
        } else {
            break;
        }
        ++report_.steps;
        ++report_.kinds[step.kind];
        if (step.kind == "resize")
            ++report_.seen["screen " + std::to_string(moves.width()) + "x" +
                           std::to_string(moves.height())];
        if (send_step(step.lines) && program.answered(options_.watchdog_seconds)) {
            look_at_windows();
            continue;
        }
        // Either the send failed or the watchdog ran out: a running program is a hang, an ended
        // one leaves the loop to be judged below.
        if (program.running()) return fault("no answer within the watchdog's time: a hang");
        break;  // it ended (Exit, Assign, the close button): judged below
    }
    // The end: Esc and the close button until every form is gone.
    for (int i = 0; i < 12 && program.running(); ++i) {
        send_step({"key Esc", "close"});
        program.answered(options_.watchdog_seconds);
    }
    if (!program.wait_end(options_.watchdog_seconds)) return fault("did not end on close");
    // The checks run in order (ended, sanitizer or fatal report, clean exit, traced writes), and
    // the first failure is the only one reported.
    if (const std::string found = report_in(program.errors()); !found.empty())
        return fault("a report on standard error:\n" + found);
    if (!program.ended_cleanly()) return fault("did not end cleanly");
    if (traced) {
        const auto outside =
            writes_outside(read_text(trace_file), device_.folder(), device_.folder());
        if (!outside.empty()) return fault("wrote outside its device: " + outside.front());
        ++report_.seen["write trace"];
    }
    return true;
}

void Monkey::look_at_windows() {
    for (host::Hwnd window : host::remote::list()) {
        const auto info = host::remote::info(window);
        if (!info) continue;
        // "#32770" is the standard Win32 dialog class and "#32768" the menu class; each open one
        // counts once per step.
        if (info->class_name == u"#32770") ++report_.seen["message box"];
        if (info->class_name == u"#32768") ++report_.seen["popup menu"];
    }
}

void Monkey::read_log() {
    std::istringstream lines(device_.log());
    for (std::string line; std::getline(lines, line);) {
        for (const auto& [prefix, name] : {std::pair{"FormMain::show_panel ", "panel "},
                                           std::pair{"Form::do_modal ", "form "}}) {
            const size_t at = line.find(prefix);
            if (at != std::string::npos)
                ++report_.seen[name + line.substr(at + std::string(prefix).size())];
        }
    }
}

}  // namespace monkey
