/*
 * Holds the process-wide maker that make_button_action defers to, falling back to a plain drawn,
 * focusable action.
 */
#include "skin/button/button_action.h"

namespace skinner {
namespace {

ButtonActionMaker g_maker = nullptr;

}  // namespace

void set_button_action_maker(ButtonActionMaker maker) {
    g_maker = maker;
}

std::unique_ptr<ButtonAction> make_button_action(ControlButton& button) {
    if (g_maker != nullptr) return g_maker(button);
    return std::make_unique<ButtonAction>(button, true, true);
}

}  // namespace skinner
