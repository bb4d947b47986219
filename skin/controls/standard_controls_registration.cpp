// Linked into a program (the object library tl_skin_controls_registration),
// this registers the standard controls before main runs, so a tool that only
// builds forms gets buttons, labels and pictures from the skin without
// knowing this layer.
#include "skin/controls/standard_controls.h"

namespace {

const bool g_registered = [] {
    skinner::register_standard_controls();
    return true;
}();

}  // namespace
