/*
 * Binds the soft-key builders to a form: its registered menu providers, and a translator over the
 * form's properties that returns the default caption when the form has none.
 */
#include "skin/controls/soft_key_form.h"

#include "skin/controls/form_menus.h"
#include "skin/controls/soft_key_assembly.h"
#include "skin/form/form.h"

namespace skinner {
namespace {

Translate translator(Form& form) {
    Properties* p = form.properties();
    return [p](const std::u16string& key, const std::u16string& default_text) {
        return p != nullptr ? p->translate(key, default_text) : default_text;
    };
}

}  // namespace

void build_soft_key_left(Form& form, MenuItem& item) {
    build_soft_key_left(menu_providers(form), translator(form), item);
}

void build_soft_key_right(Form& form, MenuItem& item) {
    build_soft_key_right(menu_providers(form), translator(form), item);
}

}  // namespace skinner
