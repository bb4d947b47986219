#include "skin/properties/work_area.h"

#include "host/shell/chrome.h"

namespace skinner {

namespace {

bool fullscreen_flag = false;

}  // namespace

// One rule for the bar's height: the shell's, which also draws the bar.
host::Size compute_work_area(host::Size screen, bool smartphone, bool fullscreen) {
    const int bar = host::top_bar_height(screen, smartphone, fullscreen);
    return {screen.width, screen.height - 2 * bar};
}

bool global_fullscreen() {
    return fullscreen_flag;
}
void set_global_fullscreen(bool fullscreen) {
    fullscreen_flag = fullscreen;
}

}  // namespace skinner
