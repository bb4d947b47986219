#pragma once
// Installs the controls of this layer into the form engine: the automatic
// controls "Auto.Button", "Auto.Frame" and "Auto.Picture" (the engine makes
// "Auto.Panel" itself) and the action objects of skin buttons. Programs and
// tools that build forms call it once before their first form.
namespace skinner {

void register_standard_controls();

}  // namespace skinner
