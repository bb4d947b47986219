#pragma once
// What the monkey does next: one step of automation lines, drawn from a
// seeded generator, in the screen's pixels. Taps and holds fall anywhere, but
// more often on the bars at the top and the bottom and on the panels' buttons;
// keys lean to Enter, which takes the road, and Esc, which goes back; typed
// names include ones that exist, are refused or are too long.
#include <random>
#include <string>
#include <vector>

namespace monkey {

struct Step {
    std::string kind;                // "tap", "hold", "key", ... (for the tally)
    std::vector<std::string> lines;  // automation lines, sent in order
};

class MonkeyMoves {
public:
    explicit MonkeyMoves(unsigned seed) : random_(seed) {}

    Step next();
    // The screen the last step left (a resize changes it).
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int below(int n) { return int(random_() % unsigned(n)); }
    std::string point();
    Step key();
    Step typed();
    Step menu();
    Step focus();
    Step road();
    Step resize();

    std::mt19937 random_;
    int width_ = 480, height_ = 640;
};

}  // namespace monkey
