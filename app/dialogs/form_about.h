#pragma once
// The About form of the dialogs skin: the product line in "frmProduct", the
// logo "frmLOGO", two link buttons ("btnLOGO" opens the help page,
// "btnYELK" the project's home page; the form stays open) and "btnClose" and
// "btnExit", which both close it (neither ends the program). It opens with
// the focus on "btnClose": Enter and Esc close it.
#include <string>

#include "app/dialogs/dialog.h"
#include "skin/button/control_button.h"
#include "skin/controls/control_frame.h"
#include "skin/controls/control_picture.h"

namespace app {

class FormAbout : public Dialog {
public:
    FormAbout(skinner::Form* owner, skinner::Properties& properties);

    void set_product(const std::u16string& line) { product_.set_text(line); }

private:
    void open_link(const char16_t* key);

    skinner::Properties& properties_;
    skinner::ControlFrame product_{*this, u"frmProduct"};
    skinner::ControlPicture logo_{*this, u"frmLOGO"};
    skinner::ControlButton logo_link_{*this, u"btnLOGO"};
    skinner::ControlButton home_link_{*this, u"btnYELK"};
    skinner::ControlButton close_{*this, u"btnClose"};
    skinner::ControlButton exit_{*this, u"btnExit"};
};

}  // namespace app
