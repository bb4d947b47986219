#pragma once
// "MenuMain": the control by which a form asks for a menu bar. It registers
// itself as the form's main menu while it lives (the menu manager then keeps
// the bar filled from the form's menu providers), takes no focus and paints
// nothing of its own.
#include "skin/form/control.h"

namespace skinner {

class Form;

class ControlMenuMainImpl final : public Control {
public:
    // `form` is the container: the main menu belongs to the form itself.
    ControlMenuMainImpl(Form& form, std::u16string name = u"MenuMain");
    ~ControlMenuMainImpl() override;

    void paint(host::DeviceContext&, host::Point, host::Size) override {}

private:
    Form& form_;
};

}  // namespace skinner
