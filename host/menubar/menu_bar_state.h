#pragma once
// What one menu bar window holds. Internal to host/menubar.
#include <memory>
#include <vector>

#include "host/gfx/surface.h"
#include "host/menubar/menu_bar.h"
#include "host/menubar/menu_bar_templates.h"

namespace host::detail {

struct BarButton {
    MenuBarButton button;
    // Shared so that a drop-down being tracked outlives a rebuild of the bar
    // that the owner makes while it handles WM_INITMENUPOPUP.
    std::shared_ptr<PopupMenu> menu;
};

struct MenuBarState {
    Hwnd owner = kNoWindow;
    MenuBarLayout layout = MenuBarLayout::command_bar;
    std::vector<BarButton> buttons;
    Surface images;  // the image list: square images side by side
    int image_size = 0;
    int image_count = 0;
    uint32_t back_override = 0;  // the SHCMBM_OVERRIDEKEY value for the Back key
    int pressed = -1;            // the button shown pressed (tap or soft key held)
};

MenuBarState* menu_bar_state(Hwnd bar);

}  // namespace host::detail
