/*
 * Forwards shell requests for the input panel, full screen, tap-and-hold, the Done button, device
 * facts and the menu bar to host functions. The calls that take a form check first that its handle
 * is a window.
 */
#include "platform/services/shell_services.h"

#include "host/menubar/menu_bar.h"
#include "host/shell/chrome.h"
#include "host/shell/tap_and_hold.h"
#include "host/sip/input_panel.h"
#include "host/window/window.h"

namespace platform {

bool shell_sip_info(SipInfo& out) {
    out.up = host::input_panel_up();
    out.visible_desktop = host::visible_desktop_rect();
    // Both fields are filled from the host every time, and true is returned unconditionally.
    return true;
}

bool shell_sip_preference(host::Hwnd form, bool raise) {
    // The device check comes first, so a smartphone gets false even for a valid window.
    if (shell_is_smartphone() || !host::is_window(form)) return false;  // no input panel there
    host::show_input_panel(raise);  // the on-screen keyboard with it
    return true;
}

bool shell_full_screen(host::Hwnd form, uint32_t flags) {
    if (!host::is_window(form)) return false;
    if (flags & SHFS_HIDETASKBAR) host::set_full_screen(form, true);
    // With both flags the taskbar is hidden and then shown again, so showing wins; with neither
    // flag nothing changes and true is still returned.
    if (flags & SHFS_SHOWTASKBAR) host::set_full_screen(form, false);
    // The input-panel button lives in the menu strip, which full screen hides as a whole.
    return true;
}

bool shell_recognize_hold(host::Hwnd window, host::Point client_point) {
    return host::recognize_hold(window, client_point);
}

bool shell_done_button(host::Hwnd form, int state) {
    // Any state other than SHDB_SHOW or SHDB_HIDE is refused before the host is called.
    if (!host::is_window(form) || (state != SHDB_SHOW && state != SHDB_HIDE)) return false;
    host::set_done_button(form, state == SHDB_SHOW);
    return true;
}

int shell_system_version() {
    return host::device_system_version();
}

bool shell_is_smartphone() {
    return host::device_is_smartphone();
}

host::Hwnd shell_create_menu_bar(const MenuBarInfo& info) {
    return host::create_menu_bar(info.parent, info.resource_id);
}

}  // namespace platform
