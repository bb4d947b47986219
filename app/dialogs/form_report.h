#pragma once
// The message form: a text in "frmReport" and one button "btnOk" that closes
// it (Enter and Esc close it too). Built for one message, run modally with
// exec() and destroyed by the caller.
#include <string>

#include "app/dialogs/dialog.h"
#include "skin/button/control_button.h"
#include "skin/controls/control_frame.h"

namespace app {

class FormReport : public Dialog {
public:
    FormReport(skinner::Form* owner, skinner::Properties& properties,
               const std::u16string& message);

private:
    skinner::ControlFrame report_{*this, u"frmReport"};
    skinner::ControlButton ok_{*this, u"btnOk"};
};

}  // namespace app
