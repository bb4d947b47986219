#include "app/dialogs/form_yes_no.h"

FormYesNo::FormYesNo(skinner::Form* owner, skinner::Properties& properties,
                     const std::u16string& question)
    : Form(owner, properties, u"FormYesNo", nullptr) {
    question_.set_text(question);
    place_window();  // a label that grows with its text makes the form taller
}

void FormYesNo::answer_with(std::uint8_t answer) {
    answer_ = answer;
    close();
}

int FormYesNo::on_click(skinner::Control* sender, std::intptr_t argument) {
    if (sender == &yes_) {
        answer_with(1);
        return 1;
    }
    if (sender == &no_) {
        answer_with(0);
        return 1;
    }
    return Form::on_click(sender, argument);
}

// Enter answers Yes and Esc No, unless a focused button took the key.
bool FormYesNo::on_keydown(KeyCode key) {
    if (Form::on_keydown(key)) return true;
    if (key == KEY_ENTER) {
        answer_with(1);
        return true;
    }
    if (key == KEY_ESC) {
        answer_with(0);
        return true;
    }
    return false;
}
