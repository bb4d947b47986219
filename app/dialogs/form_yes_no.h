#pragma once
// The question form: a question in "frmReport", "btnYes" and "btnNo". The
// answer is 1 after Yes (or Enter) and 0 after No, Esc or any other close.
#include <cstdint>
#include <string>

#include "skin/button/control_button.h"
#include "skin/controls/control_frame.h"
#include "skin/form/form.h"
#include "skin/menubar/control_menu_main_impl.h"

class FormYesNo : public skinner::Form {
public:
    FormYesNo(skinner::Form* owner, skinner::Properties& properties,
              const std::u16string& question);

    std::uint8_t answer() const { return answer_; }

    int on_click(skinner::Control* sender, std::intptr_t argument) override;
    bool on_keydown(KeyCode key) override;

private:
    void answer_with(std::uint8_t answer);

    std::uint8_t answer_ = 0;
    skinner::ControlMenuMainImpl menu_{*this};  // its own soft keys, not the owner's
    skinner::ControlFrame question_{*this, u"frmReport"};
    skinner::ControlButton yes_{*this, u"btnYes"};
    skinner::ControlButton no_{*this, u"btnNo"};
};
