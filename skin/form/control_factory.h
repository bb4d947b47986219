#pragma once
// The factory of automatic controls: a container asks it for each entry of its
// skin form's control list, by class name. It makes "Auto.Panel" itself; the
// layers of further controls register their classes ("Auto.Button",
// "Auto.Frame", "Auto.Picture") at start-up. A class nobody registered makes
// nothing: such entries are controls the program creates itself.
#include <memory>
#include <string>
#include <string_view>

namespace skinner {

class Container;
class Control;

// Makes a skinned control of that name in the container (which the control
// joins in its construction).
using ControlMaker = std::unique_ptr<Control> (*)(Container& container, const std::u16string& name);

// Registers (or with a null maker removes) the maker of a class name.
void register_control_maker(std::u16string class_name, ControlMaker maker);

// The control for the class, or none.
std::unique_ptr<Control> make_auto_control(std::u16string_view class_name, Container& container,
                                           const std::u16string& name);

}  // namespace skinner
