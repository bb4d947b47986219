#pragma once
// A button that is also one of the title bar's OK buttons: the shell shows
// OK while the form has one, and OK clicks the first visible, enabled one.
// Solid: the button is drawn and focusable as well; otherwise only the title
// bar's OK stands for it.
#include "skin/controls/listed_action.h"

namespace skinner {

// Registers the button as an OK button of its form for as long as it lives.
class OkRegistration {
public:
    OkRegistration(ControlButton& button, bool solid);
    ~OkRegistration();
    OkRegistration(const OkRegistration&) = delete;
    OkRegistration& operator=(const OkRegistration&) = delete;

private:
    ControlButton& button_;
};

class OkButtonAction : public ListedAction {
public:
    OkButtonAction(ControlButton& button, bool solid)
        : ListedAction(button, solid, solid), registration_(button, solid) {}

private:
    OkRegistration registration_;
};

}  // namespace skinner
