#include "skin/controls/form_menus.h"

#include <algorithm>
#include <map>

#include "skin/form/control.h"
#include "skin/form/form.h"
#include "skin/form/menu_manager.h"

namespace skinner {
namespace {

std::map<const Form*, std::vector<MenuProvider*>>& registry() {
    static std::map<const Form*, std::vector<MenuProvider*>> providers;
    return providers;
}

// A provider may leave while its form is being destroyed (auto controls go
// after the form's own part): then there is no menu left to invalidate.
bool is_live(const Form& form) {
    const auto& forms = Form::live_forms();
    return std::find(forms.begin(), forms.end(), &form) != forms.end();
}

}  // namespace

void register_menu_provider(Form& form, MenuProvider* provider) {
    auto& list = registry()[&form];
    list.push_back(provider);
    std::sort(list.begin(), list.end(),
              [](MenuProvider* a, MenuProvider* b) { return a->menu_order() < b->menu_order(); });
    invalidate_form_menu(form);
}

void unregister_menu_provider(Form& form, MenuProvider* provider) {
    const auto it = registry().find(&form);
    if (it == registry().end()) return;
    auto& list = it->second;
    const auto found = std::find(list.begin(), list.end(), provider);
    if (found == list.end()) return;
    list.erase(found);
    if (list.empty()) registry().erase(it);
    if (is_live(form)) invalidate_form_menu(form);
}

bool is_menu_provider_registered(Form& form, const MenuProvider* provider) {
    const auto it = registry().find(&form);
    return it != registry().end() &&
           std::find(it->second.begin(), it->second.end(), provider) != it->second.end();
}

std::vector<MenuProvider*> menu_providers(Form& form) {
    const auto it = registry().find(&form);
    return it == registry().end() ? std::vector<MenuProvider*>() : it->second;
}

void invalidate_form_menu(Form& form) {
    Control* main = form.menu_main();
    if (main == nullptr) return;
    if (MenuManager* manager = form.menu_manager()) manager->invalidate();
    main->invalidate();
}

}  // namespace skinner
