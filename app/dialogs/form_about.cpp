#include "app/dialogs/form_about.h"

#include "host/fs/shell_open.h"
#include "platform/services/log.h"
#include "skin/properties/properties.h"

namespace app {

FormAbout::FormAbout(skinner::Form* owner, skinner::Properties& properties)
    : Dialog(owner, properties, u"FormAbout"), properties_(properties) {
    // Enter closes the form, as Esc does, rather than opening the first link.
    if (close_.wants_focus()) close_.set_focus();
    logo_link_.on_click = [this] { open_link(u"LOGO_URL"); };
    home_link_.on_click = [this] { open_link(u"YELK_URL"); };
    close_.on_click = [this] { accept(); };
    exit_.on_click = [this] { accept(); };
}

// The address goes to the desktop's opener as its one argument, never
// through a shell; a failure to start it is not reported.
void FormAbout::open_link(const char16_t* key) {
    const std::u16string address = properties_.translate(key);
    platform::get_log() << "FormAbout::open_link " << address << "\n";
    host::shell_open(address, u"");
}

}  // namespace app
