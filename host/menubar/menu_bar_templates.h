#pragma once
// The bar templates the shell carries (its own stand-ins): what a bar made
// from a resource id starts with. Command bars 117-121 (one button "Empty",
// command 40011), soft-key bars 1117-1121 (button 40000; drop-down 40001
// holding "New", 40002) and the Smartphone's standard soft-key bar 18100
// (left key 18201, right key 18200).
#include <vector>

#include "host/menubar/menu_bar.h"

namespace host {

enum class MenuBarLayout { command_bar, soft_keys };

struct MenuBarTemplate {
    MenuBarLayout layout = MenuBarLayout::command_bar;
    std::vector<MenuBarButton> buttons;
    // Per button, the drop-down menu's entries (command, text); empty for none.
    std::vector<std::vector<std::pair<int, std::u16string>>> menus;
};

// False for an id the shell has no template for.
bool find_menu_bar_template(int resource_id, MenuBarTemplate& out);

}  // namespace host
