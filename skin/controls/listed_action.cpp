/*
 * Puts a button in its form's Enter or Esc list when its action is created, and takes it out when
 * the action is destroyed. listed_ records whether it was added, so only a listed button is
 * removed.
 */
#include "skin/controls/listed_action.h"

#include "skin/button/control_button.h"
#include "skin/controls/button_action_choice.h"
#include "skin/form/form.h"

namespace skinner {

ListedAction::ListedAction(ControlButton& button, bool drawn, bool focusable)
    : ButtonAction(button, drawn, focusable) {
    Form* f = form();
    // A button outside a Form is never listed, and its destructor then removes nothing.
    if (f == nullptr) return;
    if (joins_default_buttons(button.action_value())) {
        f->add_default_button(&button);
        listed_ = true;
    } else if (joins_cancel_buttons(button.action_value())) {
        f->add_cancel_button(&button);
        listed_ = true;
    }
}

ListedAction::~ListedAction() {
    if (Form* f = form(); listed_ && f != nullptr) f->remove_button(&button());
}

Form* ListedAction::form() const {
    return button().form().as_form();
}

}  // namespace skinner
