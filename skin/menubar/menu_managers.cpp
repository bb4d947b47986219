/*
 * Maps each menu layout to a menu manager: the Smartphone bar, or the Pocket PC bar in soft-key or
 * toolbar mode. install_menu_managers registers this mapping as the form engine's maker.
 */
#include "skin/menubar/menu_managers.h"

#include "skin/menubar/menu_manager_impl_pocket.h"
#include "skin/menubar/menu_manager_impl_smartphone.h"

namespace skinner {

std::unique_ptr<MenuManager> make_standard_menu_manager(MenuLayout layout) {
    switch (layout) {
        case MenuLayout::smartphone:
            return std::make_unique<MenuManagerImplSmartphone>();
        case MenuLayout::pocket:
            return std::make_unique<MenuManagerImplPocket>(true);
        case MenuLayout::pocket_older:
            return std::make_unique<MenuManagerImplPocket>(false);
    }
    // A value outside the three layouts gets no menu manager.
    return nullptr;
}

void install_menu_managers() {
    set_menu_manager_maker(&make_standard_menu_manager);
}

}  // namespace skinner
