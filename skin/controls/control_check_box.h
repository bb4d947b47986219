#pragma once
// A button with a checked state: a second set of six looks ("Checked" +
// state name) while checked, and a text per state ("CheckedText", when not
// empty). A click toggles the state before the button's click goes out. On a
// Smartphone it becomes a soft-key entry with a check mark.
#include <string>

#include "skin/button/control_button.h"

namespace skinner {

class ControlCheckBox : public ControlButton {
public:
    ControlCheckBox(Container& container, std::u16string name, int mode = mode_skinned);

    // A change is told to the action, shows the state's text, repaints and
    // raises on_checked_changed.
    void set_checked(bool checked);
    bool checked() const { return checked_; }

    void clicked(host::Point point) override;
    const ButtonLooks& looks() const override;
    // Both texts become `text`.
    void set_text(const std::u16string& text) override;
    // One of the two texts (checked when `which`); the button shows the
    // current state's.
    void set_state_text(const std::u16string& text, bool which);
    void read_properties() override;
    std::unique_ptr<ButtonAction> create_action() override;

    const std::u16string& checked_text() const { return checked_text_; }
    const std::u16string& unchecked_text() const { return unchecked_text_; }

private:
    void read_check_box_properties();
    void show_state_text();

    bool checked_ = false;
    ButtonLooks checked_looks_;
    std::u16string unchecked_text_;
    std::u16string checked_text_;
};

}  // namespace skinner
