#pragma once
// A CAPTION button: never drawn, its text is the form window's title. On a
// Smartphone the phone's title area ("tray") is told to refresh as well.
#include "skin/controls/listed_action.h"

namespace skinner {

class CaptionAction : public ListedAction {
public:
    CaptionAction(ControlButton& button, bool smartphone);
    void text_changed(const std::u16string& text) override;

private:
    bool smartphone_;
};

}  // namespace skinner
