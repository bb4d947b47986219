#pragma once
// Draws one open level of a popup menu in the shell's look: a surface panel
// with an edge, a row per entry (check mark, caption, right-aligned shortcut,
// sub-menu arrow), separators, greyed text, and the highlighted row in amber.
#include "host/gfx/device_context.h"
#include "host/gfx/device_font.h"
#include "host/popup/menu_tracker.h"

namespace host {

// Paints `level` with its top-left corner at the context's (0, 0).
void paint_menu_level(DeviceContext& dc, const MenuTracker::Level& level, const DeviceFont* font,
                      const MenuMetrics& metrics);

}  // namespace host
