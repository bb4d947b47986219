/*
 * Registers the control as its form's main menu for exactly the control's lifetime.
 */
#include "skin/menubar/control_menu_main_impl.h"

#include "skin/form/form.h"

namespace skinner {

ControlMenuMainImpl::ControlMenuMainImpl(Form& form, std::u16string name)
    : Control(form, std::move(name)), form_(form) {
    set_want_focus(false);
    form_.register_menu_main(this);
}

ControlMenuMainImpl::~ControlMenuMainImpl() {
    form_.unregister_menu_main(this);
}

}  // namespace skinner
