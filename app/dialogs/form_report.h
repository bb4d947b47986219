#pragma once
// The message form: a text in "frmReport" and one button "btnOk" that closes
// it (Enter and Esc close it too). Built for one message, run modally with
// do_modal() and destroyed by the caller.
#include <string>

#include "skin/button/control_button.h"
#include "skin/controls/control_frame.h"
#include "skin/form/form.h"
#include "skin/menubar/control_menu_main_impl.h"

class FormReport : public skinner::Form {
public:
    FormReport(skinner::Form* owner, skinner::Properties& properties,
               const std::u16string& message);

    int on_click(skinner::Control* sender, std::intptr_t argument) override;
    bool on_keydown(KeyCode key) override;

private:
    skinner::ControlMenuMainImpl menu_{*this};  // its own soft keys, not the owner's
    skinner::ControlFrame report_{*this, u"frmReport"};
    skinner::ControlButton ok_{*this, u"btnOk"};
};
