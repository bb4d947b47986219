#include "app/dialogs/form_yes_no.h"

namespace app {

FormYesNo::FormYesNo(skinner::Form* owner, skinner::Properties& properties,
                     const std::u16string& question)
    : Dialog(owner, properties, u"FormYesNo") {
    question_.set_text(question);
    yes_.on_click = [this] { accept(); };
    no_.on_click = [this] { finish(DialogResult::cancel); };
    place_window();  // a label that grows with its text makes the form taller
}

}  // namespace app
