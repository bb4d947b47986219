#include "app/dialogs/form_report.h"

FormReport::FormReport(skinner::Form* owner, skinner::Properties& properties,
                       const std::u16string& message)
    : Dialog(owner, properties, u"FormReport") {
    report_.set_text(message);
    place_window();  // a label that grows with its text makes the form taller
}

int FormReport::on_click(skinner::Control* sender, std::intptr_t argument) {
    if (sender == &ok_) {
        accept();
        return 1;
    }
    return Form::on_click(sender, argument);
}
