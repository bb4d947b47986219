#include "app/dialogs/form_yes_no.h"

FormYesNo::FormYesNo(skinner::Form* owner, skinner::Properties& properties,
                     const std::u16string& question)
    : Dialog(owner, properties, u"FormYesNo") {
    question_.set_text(question);
    place_window();  // a label that grows with its text makes the form taller
}

int FormYesNo::on_click(skinner::Control* sender, std::intptr_t argument) {
    if (sender == &yes_) {
        accept();
        return 1;
    }
    if (sender == &no_) {
        finish(DialogResult::cancel);
        return 1;
    }
    return Form::on_click(sender, argument);
}
