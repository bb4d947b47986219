#pragma once
// The push button: six skinned looks chosen by its state, a text, and a click
// when a press ends over it. It is pressed by the stylus, by Enter while it
// has the focus, and through the form's Enter and Esc lists; it counts as
// pressed while any of the three presses holds. A release clicks only when it
// ends a press that was actually set, so a key-up or a list release that
// never saw its press does nothing. Its "Action" value gives it an action
// object (button_action.h) that decides whether it is drawn and focusable.
//
// A click runs the button's on_click callback when one is set (the form that
// owns the button wires it), and is otherwise notified to its container.
//
// Auto-repeat, off unless set_repeat turns it on: while any press holds, the
// button repeats (by default a click) `first_delay` seconds after the press,
// then at intervals multiplied by `factor` each time and kept between the
// first delay and `minimum`. A release after repeats clicks once more before
// the release's own click; a stolen pointer ends the repeats without one. The
// repeats run on the button's control timer, from the form's message loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "skin/button/button_action.h"
#include "skin/button/button_look.h"
#include "skin/form/control.h"
#include "skin/form/form_button.h"

namespace skinner {

class ControlButton : public Control, public FormButton {
public:
    enum Press : int { press_by_pointer = 0, press_by_key = 1, press_by_list = 2 };

    ControlButton(Container& container, std::u16string name, int mode = mode_skinned);
    ~ControlButton() override;

    // The button's own name clicks it; nothing else is passed on.
    int execute_command(const std::u16string& command) override;

    void set_want_focus(bool want) override;
    bool wants_focus() const override;
    void on_blur() override;
    void on_visible_changed(bool visible) override;
    void on_enabled_changed(bool enabled) override;
    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    bool hit_test(host::Point point) const override;
    void on_pointer_enter() override { invalidate(); }
    void on_pointer_leave(Control* /*next_hot*/) override { invalidate(); }
    void on_pointer_move(host::Point point) override;
    void on_pointer_down(host::Point point, bool double_click) override;
    void on_pointer_up(host::Point point) override;
    bool on_keydown(platform::KeyCode key) override;
    bool on_keyup(platform::KeyCode key) override;
    void read_properties() override;
    void on_pointer_cancel() override;

    // The button's behaviour, for the kinds of button to refine.
    virtual void set_text(const std::u16string& text);
    virtual void clicked(host::Point point);
    virtual void state_changed(bool pressed, bool by_pointer);
    virtual const ButtonLooks& looks() const { return looks_; }
    // A new action object for the current action value (check boxes
    // choose differently).
    virtual std::unique_ptr<ButtonAction> create_action();

    // The form's Enter and Esc handling: sets or clears the list press.
    void press_by_key_list(bool pressed);
    // Clicks at the centre, when enabled.
    void click() override;

    std::function<void()> on_click;

    void set_repeat(double first_delay, double minimum, double factor);
    double repeat_first_delay() const { return repeat_.first_delay; }
    double repeat_minimum() const { return repeat_.minimum; }
    double repeat_factor() const { return repeat_.factor; }
    // The wait before the next repeat.
    double repeat_interval() const { return repeat_.interval; }
    // True once the current hold has repeated.
    bool repeat_fired() const { return repeat_.fired; }
    void on_control_timer() override;

    // FormButton: the form's lists press and release through the list press.
    Control& button_control() override { return *this; }
    void key_press() override { press_by_key_list(true); }
    void key_release() override { press_by_key_list(false); }

    const std::u16string& text() const { return text_; }
    std::int32_t action_value() const { return action_value_; }
    ButtonAction* action() const { return action_.get(); }
    bool drawn() const { return action_ && action_->drawn(); }
    bool pressed() const { return presses_[0] || presses_[1] || presses_[2]; }
    bool pressed_by(Press p) const { return presses_[p]; }
    // The state whose look is drawn now.
    ButtonState state() const;
    int horizontal_alignment() const { return halign_; }
    int vertical_alignment() const { return valign_; }
    host::Point border_min() const { return border_min_; }
    host::Point border_max() const { return border_max_; }

protected:
    // Sets or clears one press; true when it cleared the last press, which
    // must then click.
    bool set_press(Press p, bool on);
    // Replaces the action object by a new one.
    void renew_action();
    void set_text_only(const std::u16string& text) { text_ = text; }
    // Draws the text of the current look inside the borders.
    void paint_text(host::DeviceContext& dc, const ButtonLook& look) const;
    // One auto-repeat while held (only while enabled); by default a click.
    virtual void repeated() { click(); }

private:
    struct Repeat {
        double first_delay = 0;  // 0: no auto-repeat
        double minimum = 0;
        double factor = 0;
        double interval = 0;
        bool fired = false;
    };

    void read_button_properties();
    void hold_changed(bool held);

    host::Point border_min_;
    host::Point border_max_;
    std::unique_ptr<ButtonAction> action_;
    std::int32_t action_value_ = 0;
    ButtonLooks looks_;
    std::u16string text_;
    int halign_ = 1;
    int valign_ = 1;
    bool presses_[3] = {false, false, false};
    Repeat repeat_;
};

// An alignment name ("LEFT", "center", "RIGHT" or "TOP", "VCENTER",
// "BOTTOM") as 0, 1, 2; any other text gives `fallback`.
int horizontal_alignment_value(std::u16string_view name, int fallback);
int vertical_alignment_value(std::u16string_view name, int fallback);

}  // namespace skinner
