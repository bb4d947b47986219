/*
 * Fills a MenuBarTemplate for a resource id. Each known id or id range sets the layout, the
 * buttons, and one list of drop-down entries per button. out is reset first, so an unknown id
 * leaves it empty and returns false.
 */
#include "host/menubar/menu_bar_templates.h"

namespace host {

bool find_menu_bar_template(int id, MenuBarTemplate& out) {
    out = {};
    constexpr uint8_t kAutoSize = BTNS_AUTOSIZE;
    if (id >= 117 && id <= 121) {
        out.layout = MenuBarLayout::command_bar;
        out.buttons = {{I_IMAGENONE, 40011, TBSTATE_ENABLED, kAutoSize, u"Empty"}};
        // menus holds one list per button, in the same order, and an empty list gives no entries.
        out.menus = {{}};
        return true;
    }
    if (id >= 1117 && id <= 1121) {
        out.layout = MenuBarLayout::soft_keys;
        out.buttons = {{I_IMAGENONE, 40000, TBSTATE_ENABLED, kAutoSize, u""},
                       {I_IMAGENONE, 40001, TBSTATE_ENABLED,
                        static_cast<uint8_t>(kAutoSize | BTNS_DROPDOWN), u""}};
        // Only the second soft key is a drop-down, and its menu starts with the single entry
        // 40002, "New".
        out.menus = {{}, {{40002, u"New"}}};
        return true;
    }
    if (id == 18100) {
        out.layout = MenuBarLayout::soft_keys;
        out.buttons = {{I_IMAGENONE, 18201, TBSTATE_ENABLED, kAutoSize, u""},
                       {I_IMAGENONE, 18200, TBSTATE_ENABLED, kAutoSize, u""}};
        out.menus = {{}, {}};
        return true;
    }
    return false;
}

}  // namespace host
