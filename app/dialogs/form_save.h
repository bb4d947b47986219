#pragma once
// The ringtone name form: a prompt in "frmReport", the proposed name in
// "edtName" (all of it selected, focused), "btnOk" and "btnCancel". OK (or
// Enter) checks the name and always closes: an empty name, a full path of 255
// characters or more, or a name holding * + / : < > ? \ is refused with its
// message, and the form then ends with cancel and an empty name.
//
// While the raised input panel leaves the form too little of the screen
// ("FormSave" taller or wider than the visible desktop), the form takes the
// skin's "FormNameAboveKeyboard" instead: the box and the buttons in the
// visible desktop, without the prompt (the title still names the form); it
// takes its own layout back when the panel goes down. Neither the layout nor
// the place changes under a held stylus: a tap on OK takes the focus from the
// box and so lowers the panel, and its release must still land on OK.
#include <string>
#include <string_view>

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

    // The skin forms of the two layouts.
    static constexpr std::u16string_view kOwnLayout = u"FormSave";
    static constexpr std::u16string_view kAboveKeyboard = u"FormNameAboveKeyboard";

    ~FormSave() override;
    // Takes the layout the visible desktop has room for, then places the
    // window; while the stylus holds a control, once it is released.
    void place_window() override;
    void on_pointer_up(host::Point point) override;
    void on_context_up(host::Point point) override;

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
    // Layouts switch only between the end of construction and the start of
    // destruction: a panel lowered while the controls go must not reload them.
    bool alive_ = false;
    bool placement_waits_ = false;  // for the held stylus to be released
};

}  // namespace app
