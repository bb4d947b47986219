#pragma once
// Which action object a skin button gets, by its "Action" value and the
// device: whether the button is drawn, whether it may take the focus, and
// which extra part it plays (window caption, close or OK button, soft-key
// entry). Pure tables, so every device's answer can be checked directly.
#include <cstdint>
#include <string_view>

#include "skin/button/button_action_value.h"

namespace skinner {

enum class ActionKind {
    none,                // the button has no action object
    plain,               // no effect of its own
    caption_pocket,      // the button's text is the form window's title
    caption_smartphone,  // the same, and the phone's title area is refreshed
    close_pocket,        // a click closes the form
    ok_title_bar,        // one of the title bar's OK buttons
    soft_key_entry,      // a menu entry of the soft keys
    soft_key_ok,         // a left soft-key entry that is also an OK button
    soft_key_close,      // a soft-key entry whose click closes the form
    check_box_entry,     // a soft-key entry with a check mark
};

struct ActionChoice {
    ActionKind kind = ActionKind::plain;
    bool drawn = true;
    bool focusable = true;
    std::u16string_view placement;  // soft-key entries only
    bool solid = false;             // OK buttons: drawn and focusable too
    friend bool operator==(const ActionChoice&, const ActionChoice&) = default;
};

// What the chooser needs to know about the button and the device.
struct ActionContext {
    bool smartphone = false;
    std::int32_t system_version = 5;       // above 4: the Pocket PC with soft keys
    bool skinned_and_wants_focus = false;  // a form's own skinned control that wants the focus
};

ActionChoice choose_button_action(std::int32_t value, const ActionContext& context);
ActionChoice choose_check_box_action(std::int32_t value, const ActionContext& context);

// The form's Enter (default) and Esc (cancel) button lists, on every device,
// whether the button is drawn or not.
bool joins_default_buttons(std::int32_t value);
bool joins_cancel_buttons(std::int32_t value);

}  // namespace skinner
