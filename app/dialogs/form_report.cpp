#include "app/dialogs/form_report.h"

namespace app {

FormReport::FormReport(skinner::Form* owner, skinner::Properties& properties,
                       const std::u16string& message)
    : Dialog(owner, properties, u"FormReport") {
    report_.set_text(message);
    ok_.on_click = [this] { accept(); };
    place_window();  // a label that grows with its text makes the form taller
}

}  // namespace app
