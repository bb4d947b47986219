/*
 * Implements the skin push button. Pointer, Enter-key and form-list presses all go through
 * set_press, which drives repainting, auto-repeat and the click. An action object made from the
 * "Action" value decides drawing and focus and hears of text, visibility, enable and pointer
 * events. Properties are read at construction and in read_properties, each time followed by a
 * fresh action.
 */
#include "skin/button/control_button.h"

#include <algorithm>

#include "host/window/message.h"
#include "skin/button/button_action_value.h"
#include "skin/form/container.h"

namespace skinner {

int horizontal_alignment_value(std::u16string_view name, int fallback) {
    if (name == u"LEFT") return 0;
    if (name == u"CENTER") return 1;
    if (name == u"RIGHT") return 2;
    return fallback;
}

int vertical_alignment_value(std::u16string_view name, int fallback) {
    if (name == u"TOP") return 0;
    if (name == u"VCENTER") return 1;
    if (name == u"BOTTOM") return 2;
    return fallback;
}

// renew_action runs inside the constructor, so create_action here resolves to ControlButton's own
// version, not a derived class's.
ControlButton::ControlButton(Container& container, std::u16string name, int mode)
    : Control(container, std::move(name), mode) {
    read_button_properties();
    renew_action();
}

ControlButton::~ControlButton() = default;

int ControlButton::execute_command(const std::u16string& command) {
    if (command == name()) click();
    return 0;
}

void ControlButton::set_want_focus(bool want) {
    Control::set_want_focus(want);
    renew_action();
}

// A button with no action, or with an action that refuses focus, never takes the focus whatever
// want_focus says.
bool ControlButton::wants_focus() const {
    return Control::wants_focus() && action_ && action_->focusable();
}

void ControlButton::on_blur() {
    set_press(press_by_key, false);  // losing the focus ends an Enter press without a click
    Control::on_blur();
}

void ControlButton::on_visible_changed(bool visible) {
    if (action_) action_->visibility_changed(visible);
}

void ControlButton::on_enabled_changed(bool enabled) {
    if (action_) action_->enabled_changed(enabled);
}

// Precedence: disabled, then pressed, then being the container's hot control; focus only chooses
// between the focus and plain variants.
ButtonState ControlButton::state() const {
    if (!is_enabled()) return state_disabled;
    if (pressed()) return state_pressed;
    const bool focused = container().has_focus(this);
    if (container().hot() == this) return focused ? state_highlighted_focus : state_highlighted;
    return focused ? state_normal_focus : state_normal;
}

void ControlButton::paint(host::DeviceContext& dc, host::Point dirty_origin,
                          host::Size dirty_size) {
    if (!drawn()) return;
    const ButtonLook& look = looks()[state()];
    look.picture.draw(dc, position(), size());
    Control::paint(dc, dirty_origin, dirty_size);
    paint_text(dc, look);
}

void ControlButton::paint_text(host::DeviceContext& dc, const ButtonLook& look) const {
    if (text_.empty()) return;
    // The text area is the rectangle less border_min_ at the top-left and border_max_ at the
    // bottom-right: an 80x20 button with both borders (4,2) gives a 72x16 area.
    const host::Point at{position().x + border_min_.x, position().y + border_min_.y};
    const host::Size room{size().width - border_min_.x - border_max_.x,
                          size().height - border_min_.y - border_max_.y};
    look.font.draw_text(dc, look.color, text_, at, room, halign_, valign_);
}

bool ControlButton::hit_test(host::Point point) const {
    if (!drawn() || !rect().contains(point)) return false;
    const Picture& picture = looks()[state()].picture;
    // Transparent pixels of the current look's picture let the point through; a look without a
    // bitmap hits anywhere in the rectangle.
    return !picture.has_bitmap() || !picture.transparent_at(point, position(), size());
}

void ControlButton::on_pointer_move(host::Point point) {
    if (action_) action_->pointer_move(point);
}

// hold_changed and state_changed run only when the overall pressed state flips. The return is true
// only when this press was set and clearing it left no other: releasing Enter while the stylus
// still holds returns false and gives no click.
bool ControlButton::set_press(Press p, bool on) {
    const bool was_set = presses_[p];
    const bool was_pressed = pressed();
    presses_[p] = on;
    if (was_pressed != pressed()) {
        hold_changed(pressed());
        state_changed(pressed(), p == press_by_pointer);
    }
    invalidate();
    return was_set && !on && !pressed();
}

void ControlButton::set_repeat(double first_delay, double minimum, double factor) {
    repeat_.first_delay = first_delay;
    repeat_.minimum = minimum;
    repeat_.factor = factor;
}

void ControlButton::hold_changed(bool held) {
    // Repeats start only if the button is enabled at the press; on release the timer stops, and
    // one extra click follows if the hold repeated.
    if (repeat_.first_delay <= 0) return;
    if (held) {
        if (!is_enabled()) return;
        repeat_.interval = repeat_.first_delay;
        set_timer(repeat_.interval);
        return;
    }
    stop_timer();
    if (repeat_.fired) {
        repeat_.fired = false;
        click();
    }
}

void ControlButton::on_control_timer() {
    if (repeat_.first_delay <= 0) return;
    // A disabled button repeats no more.
    if (!is_enabled()) {
        stop_timer();
        return;
    }
    repeat_.fired = true;
    repeated();
    // The interval is scaled by factor and kept between first_delay and minimum, in either order:
    // first_delay 0.5, minimum 0.1 and factor 0.5 give 0.5, 0.25, 0.125, then 0.1 for every later
    // repeat.
    const double low = std::min(repeat_.first_delay, repeat_.minimum);
    const double high = std::max(repeat_.first_delay, repeat_.minimum);
    const double next = std::clamp(repeat_.factor * repeat_.interval, low, high);
    // The timer is set again only when the interval changed or timer_id() is 0.
    if (next != repeat_.interval || timer_id() == 0) {
        repeat_.interval = next;
        set_timer(next);
    }
}

void ControlButton::on_pointer_down(host::Point point, bool double_click) {
    set_press(press_by_pointer, true);
    if (action_) action_->pointer_down(point, double_click);
}

void ControlButton::on_pointer_up(host::Point point) {
    // Clearing the press first lets a hold that repeated click before the release's own click.
    // That click needs the press to have been set, the point to lie on a drawn, opaque part and
    // the button to be enabled.
    const bool ended = set_press(press_by_pointer, false);
    if (action_) action_->pointer_up(point);
    if (ended && hit_test(point) && is_enabled()) clicked(point);
}

void ControlButton::on_pointer_cancel() {
    // The stylus was taken away: no click of any kind.
    if (repeat_.first_delay > 0) stop_timer();
    // fired is cleared before the press ends, so hold_changed adds no click.
    repeat_.fired = false;
    set_press(press_by_pointer, false);
}

bool ControlButton::on_keydown(platform::KeyCode key) {
    if (key != platform::key_enter) return false;
    set_press(press_by_key, true);
    return true;
}

bool ControlButton::on_keyup(platform::KeyCode key) {
    if (key != platform::key_enter) return false;
    // A key-up click needs the key-down to have set the press, with no pointer or list press still
    // holding.
    if (set_press(press_by_key, false)) click();
    return true;
}

void ControlButton::press_by_key_list(bool on) {
    if (set_press(press_by_list, on)) click();
}

void ControlButton::click() {
    if (!is_enabled()) return;
    clicked({position().x + size().width / 2, position().y + size().height / 2});
}

void ControlButton::clicked(host::Point point) {
    if (action_) action_->click(point);
    if (on_click) {
        // A copy: the callback may replace itself.
        const std::function<void()> callback = on_click;
        callback();
        return;
    }
    // The container's notification (the member callback hides the name).
    EventSink& sink = *this;
    sink.on_click(this, host::make_lparam(point.x, point.y));
}

void ControlButton::state_changed(bool, bool) {
    on_value_changed(this);
}

void ControlButton::set_text(const std::u16string& text) {
    if (text == text_) return;
    text_ = text;
    if (action_) action_->text_changed(text_);
    invalidate();
}

std::unique_ptr<ButtonAction> ControlButton::create_action() {
    return make_button_action(*this);
}

void ControlButton::renew_action() {
    action_.reset();  // the old action's registrations end before the new one's begin
    action_ = create_action();
    invalidate();
}

void ControlButton::read_properties() {
    Control::read_properties();
    read_button_properties();
    renew_action();
}

void ControlButton::read_button_properties() {
    if (mode() == mode_not_skinned) return;
    border_min_ = point_property(u"BorderMin", {0, 0});
    // BorderMax defaults to BorderMin. Missing or unknown alignment names give centre (1), and an
    // unknown "Action" name keeps the current action value.
    border_max_ = point_property(u"BorderMax", border_min_);
    looks_ = read_button_looks(*this, u"");
    text_ = text_property(u"Text", text_);
    halign_ = horizontal_alignment_value(text_property(u"HAlignment", u""), 1);
    valign_ = vertical_alignment_value(text_property(u"VAlignment", u""), 1);
    action_value_ = button_action_value(text_property(u"Action", u""), action_value_);
}

}  // namespace skinner
