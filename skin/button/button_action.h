#pragma once
// The part a skin button plays beyond being pressed (a window caption, a
// close or OK button, a soft-key entry ...), chosen by its "Action" value and
// the device. The button asks it whether to draw itself and whether it may
// take the focus, and tells it what happens to the button. The kinds live
// with the menus and soft keys; they reach the button through the maker
// installed here. User-interface thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "host/gfx/geometry.h"

namespace skinner {

class ControlButton;

class ButtonAction {
public:
    ButtonAction(ControlButton& button, bool drawn, bool focusable)
        : button_(button), drawn_(drawn), focusable_(focusable) {}
    virtual ~ButtonAction() = default;
    ButtonAction(const ButtonAction&) = delete;
    ButtonAction& operator=(const ButtonAction&) = delete;

    virtual void text_changed(const std::u16string& /*text*/) {}
    virtual void visibility_changed(bool /*visible*/) {}
    virtual void enabled_changed(bool /*enabled*/) {}
    virtual void checked_changed(bool /*checked*/) {}
    virtual void click(host::Point /*point*/) {}
    virtual void pointer_down(host::Point /*point*/, bool /*double_click*/) {}
    virtual void pointer_move(host::Point /*point*/) {}
    virtual void pointer_up(host::Point /*point*/) {}

    // The button is painted and hit-tested only while drawn.
    bool drawn() const { return drawn_; }
    // The button accepts the focus only while focusable.
    bool focusable() const { return focusable_; }
    ControlButton& button() const { return button_; }

private:
    ControlButton& button_;
    bool drawn_;
    bool focusable_;
};

// Makes the action of a button for its current action value; none is a valid
// answer (the button then is neither drawn nor focusable).
using ButtonActionMaker = std::unique_ptr<ButtonAction> (*)(ControlButton& button);

// Installs the maker buttons use (null: every button gets a plain action,
// drawn and focusable).
void set_button_action_maker(ButtonActionMaker maker);
std::unique_ptr<ButtonAction> make_button_action(ControlButton& button);

}  // namespace skinner
