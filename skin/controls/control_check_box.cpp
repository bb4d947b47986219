/*
 * A button with a checked state whose texts, looks and action follow that state. Skin properties
 * are read after the base button's, and the action is rebuilt afterwards so that it sees the
 * current checked value. Text changes that come from the state go through ControlButton::set_text,
 * which leaves both stored texts as they are. The class's own set_text overwrites both texts.
 */
#include "skin/controls/control_check_box.h"

#include "skin/controls/standard_button_action.h"

namespace skinner {

ControlCheckBox::ControlCheckBox(Container& container, std::u16string name, int mode)
    : ControlButton(container, std::move(name), mode) {
    read_check_box_properties();
    renew_action();  // the button's constructor could not reach create_action()
}

void ControlCheckBox::read_properties() {
    ControlButton::read_properties();
    read_check_box_properties();
    // Rebuilt after the check-box fields, so create_action passes the freshly read Checked value.
    renew_action();
}

void ControlCheckBox::read_check_box_properties() {
    // Unskinned check boxes take only their texts. A checked text that is already set is kept, and
    // an empty one copies the plain text.
    if (mode() == mode_not_skinned) {
        unchecked_text_ = text();
        if (checked_text_.empty()) checked_text_ = unchecked_text_;
        return;
    }
    // A missing "Checked" property keeps the current state rather than clearing it.
    checked_ = integer_property(u"Checked", checked_ ? 1 : 0) != 0;
    checked_looks_ = read_button_looks(*this, u"Checked");
    unchecked_text_ = text();
    checked_text_ = text_property(u"CheckedText", u"");
    if (checked_text_.empty()) checked_text_ = unchecked_text_;
    show_state_text();
}

std::unique_ptr<ButtonAction> ControlCheckBox::create_action() {
    return make_chosen_action(*this, choose_check_box_action(action_value(), action_context(*this)),
                              checked_);
}

// Setting the same state returns at once, so no repaint and no on_checked_changed event happens.
void ControlCheckBox::set_checked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (action()) action()->checked_changed(checked_);
    show_state_text();
    invalidate();
    on_checked_changed(this);
}

void ControlCheckBox::show_state_text() {
    const std::u16string& wanted = checked_ ? checked_text_ : unchecked_text_;
    // The base setter is used here because the class's own set_text would overwrite both texts
    // with the shown one.
    if (wanted != text()) ControlButton::set_text(wanted);
}

void ControlCheckBox::clicked(host::Point point) {
    // The toggle comes first, so handlers of the button's click already see the new state.
    set_checked(!checked_);
    ControlButton::clicked(point);
}

const ButtonLooks& ControlCheckBox::looks() const {
    return checked_ ? checked_looks_ : ControlButton::looks();
}

void ControlCheckBox::set_text(const std::u16string& text) {
    // For example, set_text(u"On") makes both texts "On", so toggling no longer changes what is
    // shown until set_state_text gives one state its own text.
    checked_text_ = unchecked_text_ = text;
    ControlButton::set_text(text);
}

void ControlCheckBox::set_state_text(const std::u16string& text, bool which) {
    (which ? checked_text_ : unchecked_text_) = text;
    show_state_text();
}

}  // namespace skinner
