/*
 * Ties a button's place among its form's OK buttons to the lifetime of an OkRegistration: the
 * constructor registers it and the destructor unregisters it, each only when the button's form is
 * a Form.
 */
#include "skin/controls/ok_button_action.h"

#include "platform/services/log.h"
#include "skin/button/control_button.h"
#include "skin/form/form.h"

namespace skinner {

OkRegistration::OkRegistration(ControlButton& button, bool solid) : button_(button) {
    platform::get_log() << "ControlButtonImplOKPocket solid=" << solid << "\n";
    if (Form* form = button_.form().as_form()) form->register_button_ok(&button_);
}

OkRegistration::~OkRegistration() {
    if (Form* form = button_.form().as_form()) form->unregister_button_ok(&button_);
}

}  // namespace skinner
