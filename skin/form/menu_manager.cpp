/*
 * Holds one process-wide maker; make_menu_manager returns null until set_menu_manager_maker
 * installs a non-null one.
 */
#include "skin/form/menu_manager.h"

namespace skinner {
namespace {

MenuManagerMaker installed_maker = nullptr;

}  // namespace

void set_menu_manager_maker(MenuManagerMaker maker) {
    installed_maker = maker;
}

std::unique_ptr<MenuManager> make_menu_manager(MenuLayout layout) {
    return installed_maker ? installed_maker(layout) : nullptr;
}

}  // namespace skinner
