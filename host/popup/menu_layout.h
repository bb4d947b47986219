#pragma once
// Where a popup menu's entries go on the screen: one column of rows sized by
// the menu font, a check-mark column, the caption, the right-aligned shortcut
// and the sub-menu arrow. Sizes follow the screen's scale (a 480-wide screen
// draws the 240-wide device's menus at twice the size).
#include <cstdint>
#include <vector>

#include "host/gfx/device_font.h"
#include "host/gfx/geometry.h"
#include "host/popup/popup_menu.h"

namespace host {

// Alignment of the menu to the point it is shown at.
enum class MenuHAlign { left = 0, center = 1, right = 2 };  // the point is its left edge, ...
enum class MenuVAlign { top = 0, center = 1, bottom = 2 };  // the point is its top edge, ...

struct MenuMetrics {
    std::int32_t scale = 1;
    std::int32_t border = 1;
    std::int32_t row_height = 0;
    std::int32_t separator_height = 0;
    std::int32_t check_width = 0;  // column before the caption
    std::int32_t arrow_width = 0;  // column after the shortcut
    std::int32_t shortcut_gap = 0;
    std::int32_t padding = 0;  // after the arrow column

    // The metrics for a screen (scale: screen width / 240, at least 1) and
    // the menu font.
    static MenuMetrics for_screen(Size screen, const DeviceFont* font);
};

// Removes mnemonic markers: "&File" shows "File", "&&" shows "&".
std::u16string menu_display_text(std::u16string_view caption);

struct MenuLevelLayout {
    Rect rect;               // on the screen
    std::vector<Rect> rows;  // per entry, relative to rect's top-left
};

// The menu's size and rows.
MenuLevelLayout measure_menu(const PopupMenu& menu, const DeviceFont* font,
                             const MenuMetrics& metrics);

// Places a measured menu at `point` by the alignments, then moves it inside
// the screen (a menu larger than the screen starts at its top-left corner).
Rect place_menu(Size menu, Point point, MenuHAlign h, MenuVAlign v, Size screen);

// Places a sub-menu beside its parent's row (`row`, on the screen): right of
// the parent menu when there is room, else left of it, else on the roomier
// side; always inside the screen.
Rect place_submenu(Size menu, const Rect& parent, const Rect& row, Size screen);

}  // namespace host
