#pragma once
// The ringtone name form: a prompt in "frmReport", the proposed name in
// "edtName" (all of it selected, focused), "btnOk" and "btnCancel". OK (or
// Enter) checks the name and always closes: an empty name, a full path of 255
// characters or more, or a name holding * + / : < > ? \ is refused with its
// message, and the form then ends with cancel and an empty name.
#include <string>

#include "app/dialogs/dialog.h"
#include "skin/button/control_button.h"
#include "skin/controls/control_frame.h"
#include "skin/edit/control_edit.h"

namespace app {

class FormSave : public Dialog {
public:
    FormSave(skinner::Form* owner, skinner::Properties& properties, const std::u16string& prompt,
             const std::u16string& proposed_name, const std::u16string& folder);

    // The accepted name; empty unless the form ended with ok.
    const std::u16string& name() const;
    const std::u16string& folder() const { return folder_; }
    skinner::ControlEdit& edit() { return edit_; }

    // The message key that refuses the name in the folder, or empty when the
    // name is accepted.
    static std::u16string refusal(const std::u16string& folder, const std::u16string& name);

protected:
    // Takes the name, or refuses it with its message.
    void accept() override;

private:
    skinner::Properties& properties_;
    std::u16string name_;
    std::u16string folder_;
    skinner::ControlFrame prompt_{*this, u"frmReport"};
    skinner::ControlEdit edit_{*this, u"edtName"};
    skinner::ControlButton ok_{*this, u"btnOk"};
    skinner::ControlButton cancel_{*this, u"btnCancel"};
};

}  // namespace app
