#pragma once
// The monkey: the real program on the headless screen and sound, in a device
// of its own, fed random steps (monkey_moves.h) through its automation
// script for a bounded time. After every step the program must answer within
// the watchdog's time; a program that ends is started again (a new life,
// with another file on its command line). It reports what it did and saw:
// the panels and forms the diagnostic log names, the message boxes and popup
// menus it found open, what the desktop's opener was asked for, and any
// crash, hang, sanitizer report or write outside the device.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/monkey/monkey_device.h"

namespace monkey {

struct MonkeyOptions {
    std::filesystem::path program;
    double seconds = 60;
    unsigned seed = 1;
    double watchdog_seconds = 60;  // for one step to be answered
    // Lines replayed first in each life (a kept finding), then random steps.
    std::vector<std::string> replay;
    bool random_steps = true;
};

struct MonkeyReport {
    int lives = 0, steps = 0;
    std::map<std::string, int> kinds;  // steps by kind
    // How often each place was reached: "panel start", "form FormSave",
    // "message box", ... (windows are counted once a step they are open).
    std::map<std::string, int> seen;
    std::vector<std::string> faults;  // empty for a clean run
    std::string script;               // the failing life's lines, to replay it
    std::string summary() const;
};

class Monkey {
public:
    explicit Monkey(MonkeyOptions options);
    MonkeyReport run();

    const MonkeyDevice& device() const { return device_; }

private:
    // One program run; false once a fault was found.
    bool live(int life, double seconds_left);
    void look_at_windows();
    void read_log();

    MonkeyOptions options_;
    MonkeyDevice device_;
    MonkeyReport report_;
};

// How a life begins: the command line's file (an index into the device's)
// and the pace of the sound output.
struct LifeStart {
    int file = 0;
    double speed = 0;
};
// The first line of a life's script, "# monkey life N: file F speed S".
bool parse_life_start(const std::string& line, LifeStart& out);

// Every panel and form a user can reach, as the report names them.
const std::vector<std::string>& everything_to_see();

}  // namespace monkey
