#pragma once
// Each form's menu providers, sorted by menu_order(): the menu bar, the soft
// keys and the form's popup menus are assembled from this list. Registering
// or unregistering marks the form's menu for rebuilding. A provider that is
// not registered contributes nothing (menu controls and soft-key buttons
// unregister while they are hidden). User-interface thread only.
#include <vector>

#include "skin/controls/menu_provider.h"

namespace skinner {

class Form;

// Appends and re-sorts (not stably: equal keys may end in any order).
void register_menu_provider(Form& form, MenuProvider* provider);
// Nothing when the provider is not registered.
void unregister_menu_provider(Form& form, MenuProvider* provider);
bool is_menu_provider_registered(Form& form, const MenuProvider* provider);
// The form's providers in menu order (empty for a form without any).
std::vector<MenuProvider*> menu_providers(Form& form);

// With a main-menu control registered: the menu manager rebuilds the bar and
// the main-menu control repaints. Nothing otherwise.
void invalidate_form_menu(Form& form);

}  // namespace skinner
