#include "app/monkey/monkey_moves.h"

#include <iterator>

namespace monkey {

namespace {

std::string str(int v) {
    return std::to_string(v);
}

}  // namespace

std::string MonkeyMoves::point() {
    int x = below(width_), y = below(height_);
    switch (below(4)) {
        case 0:  // the command bar and soft keys
            y = height_ - 1 - below(height_ / 10);
            break;
        case 1:  // the panels' buttons, in the lower half
            x = width_ / 4 + below(width_ / 2);
            y = height_ / 2 + below(height_ / 2);
            break;
        default:
            break;
    }
    return str(x) + " " + str(y);
}

Step MonkeyMoves::key() {
    static const char* const common[] = {"Enter", "Enter", "Enter", "Esc", "Esc", "Left",
                                         "Right", "Up",    "Down",  "Tab", "F1",  "F2"};
    static const char* const rare[] = {
        "Space",    "Backspace",  "Delete",    "Home",   "End",    "PageUp",
        "PageDown", "shift+Left", "shift+End", "ctrl+C", "ctrl+V", "ctrl+X",
        "ctrl+A",   "alt+F4",     "shift+Tab", "a",      "7"};
    const std::string name =
        below(5) ? common[below(int(std::size(common)))] : rare[below(int(std::size(rare)))];
    if (below(12) == 0) {
        // Held down: the repeat of the nudges and the bar's seeks.
        return {"keyhold", {"keydown " + name, "wait " + str(200 + below(900)), "keyup " + name}};
    }
    return {"key", {"key " + name}};
}

Step MonkeyMoves::typed() {
    // Names that exist (their replacing is asked; the song's own is refused),
    // that are refused, and that are fine.
    static const std::string names[] = {"Monkey",  "Monkey",      "Monkey_001", "Tone",
                                        "a+b",     "My tone.mix", " ",          "..",
                                        "Ünï тон", "x/y\\z",      "COM1"};
    std::string text = names[below(int(std::size(names)))];
    if (below(8) == 0) text = std::string(250 + below(10), 'n');
    Step step{"type", {"type " + text}};
    // Often the name is confirmed at once.
    if (below(2)) step.lines.push_back("key Enter");
    return step;
}

Step MonkeyMoves::resize() {
    static const int sizes[][2] = {{480, 640}, {640, 480}, {240, 320}, {320, 240}};
    const auto& s = sizes[below(int(std::size(sizes)))];
    width_ = s[0];
    height_ = s[1];
    return {"resize", {"resize " + str(width_) + " " + str(height_)}};
}

// The menu as a person opens it: a soft key, a few rows down or up, a pick.
Step MonkeyMoves::menu() {
    Step step{"menu", {below(4) ? "key F2" : "key F1"}};
    const char* way = below(3) ? "key Up" : "key Down";
    for (int i = below(5); i > 0; --i) step.lines.push_back(way);
    step.lines.push_back(below(4) ? "key Enter" : "key Right");
    return step;
}

// The focus moved on by Tab, then the control pressed.
Step MonkeyMoves::focus() {
    Step step{"focus", {}};
    for (int i = 1 + below(4); i > 0; --i) step.lines.push_back("key Tab");
    step.lines.push_back(below(4) ? "key Enter" : "key Space");
    return step;
}

// Enter, which takes the road (Select, Start, Finish, Save, OK), a few
// times, with the pauses of a person who listens.
Step MonkeyMoves::road() {
    Step step{"road", {}};
    for (int i = 1 + below(4); i > 0; --i) {
        // Where the name form is open, a name of the monkey's own.
        if (below(4) == 0) step.lines.push_back(typed().lines.front());
        step.lines.push_back("key Enter");
        step.lines.push_back("wait " + str(below(600)));
    }
    return step;
}

Step MonkeyMoves::next() {
    const int roll = below(100);
    if (roll < 24) return {"tap", {"tap " + point()}};
    if (roll < 29) {
        const int ms = 100 + below(1000);
        return {"hold", {"hold " + point() + " " + str(ms), "wait " + str(ms + 50)}};
    }
    if (roll < 33) {
        // A drag: down, a few moves, up somewhere else.
        Step drag{"drag", {"press " + point()}};
        for (int i = below(4); i >= 0; --i) drag.lines.push_back("move " + point());
        drag.lines.push_back("release " + point());
        return drag;
    }
    if (roll < 37)
        return {"wheel", {"wheel " + point() + " " + str(below(2) ? 1 + below(4) : -1 - below(4))}};
    if (roll < 62) return key();
    if (roll < 69) return road();
    if (roll < 80) return typed();
    if (roll < 85) return menu();
    if (roll < 91) return focus();
    if (roll < 96) return {"wait", {"wait " + str(below(800))}};
    if (roll < 99) return resize();
    return {"close", {"close"}};
}

}  // namespace monkey
