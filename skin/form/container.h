#pragma once
// The part of a form, and of a panel, that holds controls: it keeps them in
// z-order, routes pointer, key, character and timer events to them, keeps the
// focused, hot (under the pointer) and captured (holding the pointer)
// controls, lays them out by their anchors and paints them back to front.
// Notifications of its controls go on to its listener. Points are in the form's
// client coordinates. User-interface thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/device_context.h"
#include "platform/services/key_code.h"
#include "skin/form/event_sink.h"
#include "skin/form/pointer_button.h"

namespace skinner {

class Control;
class OwningForm;
class Properties;

class Container : public EventSink {
public:
    enum Mode : int { mode_skinned = 0, mode_not_skinned = 2 };

    // Reads the design size of the skin form `name` (none in mode_not_skinned or
    // with an empty name). The owner creates the auto controls afterwards.
    Container(OwningForm& form, Properties* properties, std::u16string name, EventSink* listener,
              int mode = mode_skinned);
    // Destroys the auto controls; the program's own controls must be gone.
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Focus, painting and layout of the children.
    virtual void set_focus(Control* control);
    virtual bool has_focus(const Control* control) const;
    virtual void activate(bool active);
    virtual void paint(host::DeviceContext& dc, host::Point origin, host::Size size);
    virtual void layout(host::Point origin, host::Size size);
    virtual void reload();
    // Pointer routing to the children.
    virtual void on_pointer_move(host::Point point);
    virtual void on_pointer_gone();
    virtual void on_pointer_down(host::Point point, bool double_click);
    virtual void on_pointer_up(host::Point point);
    virtual void on_context_down(host::Point point, bool double_click);
    virtual void on_context_up(host::Point point);
    virtual void on_gesture(host::Point point, int value);
    // Keys and timers, to the focused child first: true when consumed.
    virtual bool on_char(std::u16string_view text);
    virtual bool on_keydown(platform::KeyCode key);
    virtual bool on_keyup(platform::KeyCode key);
    virtual void on_timer(std::uint32_t id);

    // Asks the control factory for the skin form's automatic controls.
    void create_auto_controls();
    void destroy_auto_controls();
    // Called by a control's construction and destruction.
    void add_control(Control* control);
    void remove_control(Control* control);
    // Moves the focus to the next (or previous) candidate by TabOrder; false
    // when it wrapped around or there is nothing to focus.
    bool move_focus(bool forward);
    // Stable re-sort by ZOrder (after a control's ZOrder changed).
    void sort_controls();
    // Every held button is let go without a release reaching the control (it
    // gets on_pointer_cancel) and the capture ends: the pointer was taken away.
    void cancel_pointer();

    // The flags the controls' effective visibility and enabled state include.
    void set_visible(bool visible);
    void set_enabled(bool enabled);
    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }
    bool active() const { return active_; }

    // The smallest size the container can be laid out to (window placement).
    host::Size minimum_size() const;
    host::Size design_size() const { return design_size_; }
    host::Point origin() const { return origin_; }
    host::Size size() const { return size_; }

    OwningForm& form() const { return *form_; }
    Properties* properties() const { return properties_; }
    const std::u16string& name() const { return name_; }
    int mode() const { return mode_; }
    // Takes the skin name of another template (a panel's FormTemplate).
    void set_name(std::u16string name) { name_ = std::move(name); }

    const std::vector<Control*>& controls() const { return controls_; }
    std::size_t auto_control_count() const { return auto_controls_.size(); }
    Control* focused() const { return focused_; }
    Control* hot() const { return hot_; }
    Control* captured() const { return captured_; }
    bool pressed(PointerButton b) const { return pressed_[b]; }
    host::Point last_point() const { return last_point_; }

protected:
    void read_design_size();

private:
    bool skinned() const { return mode_ != mode_not_skinned && !name_.empty() && properties_; }
    void make_auto_controls();
    Control* topmost_at(host::Point point) const;
    void set_hot(Control* control);
    void button_down(PointerButton b, host::Point point, bool double_click);
    void button_up(PointerButton b, host::Point point);
    void release_held_buttons();
    bool any_pressed() const { return pressed_[pointer_primary] || pressed_[pointer_context]; }
    void clear_pressed() { pressed_[pointer_primary] = pressed_[pointer_context] = false; }

    OwningForm* form_;
    Properties* properties_;
    std::u16string name_;
    int mode_;
    host::Size design_size_;
    host::Point origin_;
    host::Size size_;
    std::vector<Control*> controls_;  // ascending ZOrder, insertion order within
    std::vector<std::unique_ptr<Control>> auto_controls_;
    Control* focused_ = nullptr;
    Control* hot_ = nullptr;
    Control* captured_ = nullptr;
    bool pressed_[kPointerButtonCount] = {false, false};
    bool visible_ = true;
    bool enabled_ = true;
    bool active_ = false;
    host::Point last_point_;
};

}  // namespace skinner
