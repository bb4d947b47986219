/*
 * Draws one stderr status line that each show call overwrites from the line start; shown_ records
 * whether a line is on screen, so clear writes nothing after no show.
 */
#include "tools/tunelathe_cut/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace cut {

void ProgressBar::show(int pass, double fraction) {
    if (!enabled_ || pass < 1) return;
    constexpr int kWidth = 30;
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Truncates: at 0.5 the bar has 15 '#' and 15 '.', and the percentage is truncated the same
    // way.
    const int filled = static_cast<int>(f * kWidth);
    const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
    std::fprintf(stderr, "\r%s [%s] %3d%%", pass == 1 ? "1/2 measuring" : "2/2 encoding ",
                 bar.c_str(), static_cast<int>(f * 100));
    std::fflush(stderr);
    shown_ = true;
}

void ProgressBar::clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace cut
