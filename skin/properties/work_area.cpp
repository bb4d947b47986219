#include "skin/properties/work_area.h"

namespace skinner {

namespace {

bool fullscreen_flag = false;

std::int32_t smartphone_bar(std::int32_t width) {
    switch (width) {
        case 176:
            return 20;
        case 240:
        case 320:
        case 400:
            return 27;
        case 352:
            return 40;
        case 480:
        case 640:
        case 800:
            return 54;
        default:
            return 0;
    }
}

}  // namespace

host::Size compute_work_area(host::Size screen, bool smartphone, bool fullscreen) {
    std::int32_t bar = smartphone ? smartphone_bar(screen.width) : (screen.width < 480 ? 26 : 52);
    if (fullscreen) bar = 0;
    return {screen.width, screen.height - 2 * bar};
}

bool global_fullscreen() {
    return fullscreen_flag;
}
void set_global_fullscreen(bool fullscreen) {
    fullscreen_flag = fullscreen;
}

}  // namespace skinner
