#pragma once
// The base of every action a skin button gets: it puts the button in its
// form's Enter (default) or Esc (cancel) list by the action value, on every
// device and whether the button is drawn or not, and takes it out again when
// the action goes. BUTTON_OK, BUTTON_YES and BUTTON_SIMPLE_OK are default
// buttons; BUTTON_CANCEL and BUTTON_CLOSE are cancel buttons.
#include "skin/button/button_action.h"

namespace skinner {

class Form;

class ListedAction : public ButtonAction {
public:
    ListedAction(ControlButton& button, bool drawn, bool focusable);
    ~ListedAction() override;

protected:
    // The button's form, or none for a button outside a form.
    Form* form() const;

private:
    bool listed_ = false;
};

}  // namespace skinner
