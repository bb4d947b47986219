#pragma once
// The two-pass progress bar on a terminal: one line, redrawn in place.
namespace cut {

class ProgressBar {
public:
    explicit ProgressBar(bool enabled) : enabled_(enabled) {}
    bool enabled() const { return enabled_; }
    // pass 1 measures, pass 2 encodes; fraction from 0 to 1.
    void show(int pass, double fraction);
    // Removes the line.
    void clear();

private:
    bool enabled_;
    bool shown_ = false;
};

}  // namespace cut
