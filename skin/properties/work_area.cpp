/*
 * Keeps the modal form's window in one file-local variable, so skin_work_area can ask the shell
 * whether that form has the whole screen.
 */
#include "skin/properties/work_area.h"

#include "host/shell/chrome.h"
#include "skin/properties/device_class.h"

namespace skinner {

namespace {

host::Hwnd modal_window = host::kNoWindow;

}  // namespace

void set_modal_window(host::Hwnd window) {
    modal_window = window;
}

bool global_fullscreen() {
    return host::is_full_screen(modal_window);
}

host::Rect skin_work_area(host::Size screen) {
    return host::work_area_of(screen, is_smartphone(), global_fullscreen());
}

}  // namespace skinner
