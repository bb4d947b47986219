#pragma once
// Where the bar's buttons go and how they look, at the screen's scale.
// Internal to host/menubar.
#include <vector>

#include "host/gfx/device_context.h"
#include "host/menubar/menu_bar_state.h"

namespace host::detail {

// Per button, its rectangle in the bar's client area (empty: not shown). Soft
// keys split the bar in two halves for the first two buttons that are not
// separators; a command bar lines its buttons up from the left.
std::vector<Rect> layout_menu_bar(const MenuBarState& bar, Size size);
// The index of the shown button under a client point, or -1.
int menu_bar_hit(const MenuBarState& bar, Size size, Point p);
void paint_menu_bar(DeviceContext& dc, const MenuBarState& bar, Size size);

}  // namespace host::detail
