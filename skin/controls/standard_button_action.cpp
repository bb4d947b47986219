/*
 * Chooses and builds a skin button's action. action_context gathers the device facts and the
 * button's own wish for focus, and choose_button_action maps these and the button's action value
 * to an ActionChoice. make_chosen_action then turns that choice into the matching action object,
 * or null for none.
 */
#include "skin/controls/standard_button_action.h"

#include "platform/services/shell_services.h"
#include "skin/button/control_button.h"
#include "skin/controls/caption_action.h"
#include "skin/controls/close_action.h"
#include "skin/controls/ok_button_action.h"
#include "skin/controls/soft_key_action.h"
#include "skin/properties/device_class.h"

namespace skinner {

ActionContext action_context(const ControlButton& button) {
    ActionContext c;
    c.smartphone = is_smartphone();
    c.system_version = platform::shell_system_version();
    // The button's own wish, not what its current action allows.
    c.skinned_and_wants_focus =
        button.mode() == Control::mode_skinned && button.Control::wants_focus();
    return c;
}

std::unique_ptr<ButtonAction> make_chosen_action(ControlButton& button, const ActionChoice& c,
                                                 bool checked) {
    using V = SoftKeyAction::Variant;
    // Copied once because each SoftKeyAction constructor takes its own placement string.
    const std::u16string placement(c.placement);
    switch (c.kind) {
        case ActionKind::none:
            return nullptr;
        case ActionKind::plain:
            return std::make_unique<ListedAction>(button, c.drawn, c.focusable);
        case ActionKind::caption_pocket:
        case ActionKind::caption_smartphone:
            return std::make_unique<CaptionAction>(button,
                                                   c.kind == ActionKind::caption_smartphone);
        case ActionKind::close_pocket:
            return std::make_unique<CloseAction>(button);
        case ActionKind::ok_title_bar:
            // Only solid is used here; OkButtonAction passes it on as both drawn and focusable.
            return std::make_unique<OkButtonAction>(button, c.solid);
        case ActionKind::soft_key_entry:
            return std::make_unique<SoftKeyAction>(button, placement, c.drawn, c.focusable);
        case ActionKind::soft_key_ok:
            return std::make_unique<SoftKeyAction>(button, placement, c.drawn, c.focusable, V::ok);
        case ActionKind::soft_key_close:
            // Close and check-box entries are never drawn or focusable, whatever the choice says,
            // so only the menu shows them.
            return std::make_unique<SoftKeyAction>(button, placement, false, false, V::close);
        case ActionKind::check_box_entry:
            // Only this variant uses checked; through make_standard_button_action it is always
            // false.
            return std::make_unique<SoftKeyAction>(button, placement, false, false, V::check_box,
                                                   checked);
    }
    // Reached only for a kind value outside the listed enumerators.
    return nullptr;
}

std::unique_ptr<ButtonAction> make_standard_button_action(ControlButton& button) {
    // The context is read fresh on every call, so the choice follows the device and the button's
    // mode at that moment.
    return make_chosen_action(button,
                              choose_button_action(button.action_value(), action_context(button)));
}

}  // namespace skinner
