#pragma once
// The question form: a question in "frmReport", "btnYes" and "btnNo". It ends
// with ok after Yes (or Enter) and with cancel after No, Esc or any other
// close; answer() is the same as 1 or 0.
#include <cstdint>
#include <string>

#include "app/dialogs/dialog.h"
#include "skin/button/control_button.h"
#include "skin/controls/control_frame.h"

namespace app {

class FormYesNo : public Dialog {
public:
    FormYesNo(skinner::Form* owner, skinner::Properties& properties,
              const std::u16string& question);

    std::uint8_t answer() const { return result() == DialogResult::ok ? 1 : 0; }

private:
    skinner::ControlFrame question_{*this, u"frmReport"};
    skinner::ControlButton yes_{*this, u"btnYes"};
    skinner::ControlButton no_{*this, u"btnNo"};
};

}  // namespace app
