#pragma once
// The action maker every skin button uses once the controls are registered:
// the choice tables (button_action_choice.h) on this device, turned into
// action objects.
#include <memory>

#include "skin/button/button_action.h"
#include "skin/controls/button_action_choice.h"

namespace skinner {

// What the tables need of the button and the device now.
ActionContext action_context(const ControlButton& button);

// The action object a choice stands for; none for ActionKind::none.
std::unique_ptr<ButtonAction> make_chosen_action(ControlButton& button, const ActionChoice& choice,
                                                 bool checked = false);

// The maker for ordinary buttons (set_button_action_maker).
std::unique_ptr<ButtonAction> make_standard_button_action(ControlButton& button);

}  // namespace skinner
