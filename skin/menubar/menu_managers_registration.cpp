// Linked into programs as an object: their forms get menu managers from the start.
#include "skin/menubar/menu_managers.h"

namespace {

const bool installed = [] {
    skinner::install_menu_managers();
    return true;
}();

}  // namespace
