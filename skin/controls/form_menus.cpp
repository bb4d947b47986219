#include "skin/controls/form_menus.h"

#include <algorithm>

#include "skin/form/control.h"
#include "skin/form/form.h"
#include "skin/form/menu_manager.h"

namespace skinner {
namespace {

// A provider may leave while its form is being destroyed (auto controls go
// after the form's own part): then its list goes with the form, and there is
// no menu left to invalidate.
bool is_live(const Form& form) {
    const auto& forms = Form::live_forms();
    return std::find(forms.begin(), forms.end(), &form) != forms.end();
}

}  // namespace

void register_menu_provider(Form& form, MenuProvider* provider) {
    auto& list = form.menu_providers();
    list.push_back(provider);
    std::sort(list.begin(), list.end(),
              [](MenuProvider* a, MenuProvider* b) { return a->menu_order() < b->menu_order(); });
    invalidate_form_menu(form);
}

void unregister_menu_provider(Form& form, MenuProvider* provider) {
    if (!is_live(form)) return;
    auto& list = form.menu_providers();
    const auto found = std::find(list.begin(), list.end(), provider);
    if (found == list.end()) return;
    list.erase(found);
    invalidate_form_menu(form);
}

bool is_menu_provider_registered(Form& form, const MenuProvider* provider) {
    const auto& list = form.menu_providers();
    return std::find(list.begin(), list.end(), provider) != list.end();
}

std::vector<MenuProvider*> menu_providers(Form& form) {
    return form.menu_providers();
}

void invalidate_form_menu(Form& form) {
    Control* main = form.menu_main();
    if (main == nullptr) return;
    if (MenuManager* manager = form.menu_manager()) manager->invalidate();
    main->invalidate();
}

}  // namespace skinner
