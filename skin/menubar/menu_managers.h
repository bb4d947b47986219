#pragma once
// The menu managers a form gets by device class: installs the maker the form
// engine asks when it makes a form's window.
#include <memory>

#include "skin/form/menu_manager.h"

namespace skinner {

std::unique_ptr<MenuManager> make_standard_menu_manager(MenuLayout layout);
// set_menu_manager_maker(make_standard_menu_manager).
void install_menu_managers();

}  // namespace skinner
