#pragma once
// The ringtone name form: a prompt in "frmReport", the proposed name in
// "edtName" (all of it selected, focused), "btnOk" and "btnCancel". OK checks
// the name and always closes: an empty name, a full path of 255 characters or
// more, or a name holding * + / : < > ? \ is refused with its message, and the
// caller then sees an empty name.
#include <string>

#include "skin/button/control_button.h"
#include "skin/controls/control_frame.h"
#include "skin/edit/control_edit.h"
#include "skin/form/form.h"
#include "skin/menubar/control_menu_main_impl.h"

class FormSave : public skinner::Form {
public:
    FormSave(skinner::Form* owner, skinner::Properties& properties, const std::u16string& prompt,
             const std::u16string& proposed_name, const std::u16string& folder);

    // The accepted name; empty unless OK accepted one.
    const std::u16string& name() const { return name_; }
    const std::u16string& folder() const { return folder_; }
    skinner::ControlEdit& edit() { return edit_; }

    // The message key that refuses the name in the folder, or empty when the
    // name is accepted.
    static std::u16string refusal(const std::u16string& folder, const std::u16string& name);

    int on_click(skinner::Control* sender, std::intptr_t argument) override;
    bool on_keydown(KeyCode key) override;

private:
    void accept_or_refuse();

    skinner::Properties& properties_;
    std::u16string name_;
    std::u16string folder_;
    skinner::ControlMenuMainImpl menu_{*this};  // its own soft keys, not the owner's
    skinner::ControlFrame prompt_{*this, u"frmReport"};
    skinner::ControlEdit edit_{*this, u"edtName"};
    skinner::ControlButton ok_{*this, u"btnOk"};
    skinner::ControlButton cancel_{*this, u"btnCancel"};
};
