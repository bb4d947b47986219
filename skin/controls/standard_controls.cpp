/*
 * Installs the engine hooks: the standard button action maker, and makers for the three automatic
 * control kinds, each of which builds its control through the (container, name) constructor by way
 * of one template.
 */
#include "skin/controls/standard_controls.h"

#include <memory>

#include "skin/button/control_button.h"
#include "skin/controls/control_frame.h"
#include "skin/controls/control_picture.h"
#include "skin/controls/standard_button_action.h"
#include "skin/form/control_factory.h"

namespace skinner {
namespace {

template <typename T>
std::unique_ptr<Control> make(Container& container, const std::u16string& name) {
    return std::make_unique<T>(container, name);
}

}  // namespace

void register_standard_controls() {
    set_button_action_maker(make_standard_button_action);
    register_control_maker(u"Auto.Button", make<ControlButton>);
    register_control_maker(u"Auto.Frame", make<ControlFrame>);
    register_control_maker(u"Auto.Picture", make<ControlPicture>);
}

}  // namespace skinner
