#pragma once
// A close button: a click posts WM_CLOSE to the form window. On a Pocket PC
// it is an ordinary drawn button; on a Smartphone it is a soft-key entry (see
// soft_key_action.h), which logs its own line.
#include "skin/controls/listed_action.h"

namespace skinner {

// Logs `line`, then posts WM_CLOSE to the button's form window.
void post_close(ControlButton& button, const char* line);

class CloseAction : public ListedAction {
public:
    explicit CloseAction(ControlButton& button) : ListedAction(button, true, true) {}
    void click(host::Point point) override;
};

}  // namespace skinner
