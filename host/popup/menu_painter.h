#pragma once
// Draws one open level of a popup menu: a bordered panel, a row per entry
// (check mark, caption, right-aligned shortcut, sub-menu arrow), separators,
// greyed text, and the highlighted row in the selection colour.
#include "host/gfx/device_context.h"
#include "host/gfx/device_font.h"
#include "host/popup/menu_tracker.h"

namespace host {

inline constexpr Pixel kMenuBackground = rgb(0xFF, 0xFF, 0xFF);
inline constexpr Pixel kMenuBorder = rgb(0x00, 0x00, 0x00);
inline constexpr Pixel kMenuText = rgb(0x00, 0x00, 0x00);
inline constexpr Pixel kMenuGreyedText = rgb(0x80, 0x80, 0x80);
inline constexpr Pixel kMenuHighlight = rgb(0x0A, 0x24, 0x6A);
inline constexpr Pixel kMenuHighlightText = rgb(0xFF, 0xFF, 0xFF);
inline constexpr Pixel kMenuSeparator = rgb(0xA0, 0xA0, 0xA0);

// Paints `level` with its top-left corner at the context's (0, 0).
void paint_menu_level(DeviceContext& dc, const MenuTracker::Level& level, const DeviceFont* font,
                      const MenuMetrics& metrics);

}  // namespace host
