#include "app/dialogs/form_report.h"

FormReport::FormReport(skinner::Form* owner, skinner::Properties& properties,
                       const std::u16string& message)
    : Form(owner, properties, u"FormReport", nullptr) {
    report_.set_text(message);
    place_window();  // a label that grows with its text makes the form taller
}

int FormReport::on_click(skinner::Control* sender, std::intptr_t argument) {
    if (sender == &ok_) {
        close();
        return 1;
    }
    return Form::on_click(sender, argument);
}

bool FormReport::on_keydown(KeyCode key) {
    if (Form::on_keydown(key)) return true;
    if (key != KEY_ENTER && key != KEY_ESC) return false;
    close();
    return true;
}
