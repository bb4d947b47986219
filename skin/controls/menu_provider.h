#pragma once
// An object that contributes one item (maybe with sub-items) to its form's
// menus. A form keeps its providers sorted by menu_order(); the menu bar and
// the soft keys are assembled from them afresh each time they are shown.
#include <cstdint>
#include <string>

#include "skin/controls/menu_item.h"

namespace skinner {

// Where an item goes on a phone; any other placement text is one entry of
// the right soft key's menu.
inline constexpr std::u16string_view kPlacementOk = u"#smartphone_ok#";      // left soft key
inline constexpr std::u16string_view kPlacementMenu = u"#smartphone_menu#";  // merged right
inline constexpr std::u16string_view kPlacementTab =
    u"#smartphone_tab#";  // merged between separators

class MenuProvider {
public:
    virtual ~MenuProvider() = default;
    // Fills the item completely (id, caption, target, flags).
    virtual void get_menu_item(MenuItem& item) = 0;
    // True when the item's target fills the children itself (on_menu) each
    // time the item is assembled.
    virtual bool is_dynamic() = 0;
    virtual std::u16string placement() = 0;
    virtual std::int32_t menu_order() = 0;
};

}  // namespace skinner
