#pragma once
// A panel: a control that holds a container of its own. Its controls come from
// a template form of the skin ("FormTemplate") and from the program; their
// notifications flow through the panel to the outer container. Pointer, key,
// character and timer events are handed to the inner container; the panel
// draws its background ("Background", or "BackgroundFocus" while it has the
// focus) under them. Made for the skin class "Auto.Panel" and by forms that
// group controls.
#include <memory>
#include <string>

#include "skin/form/container.h"
#include "skin/form/control.h"

namespace skinner {

class ControlPanel : public Control {
public:
    // `properties` replaces the form's for the inner container when given.
    ControlPanel(Container& container, std::u16string name, int mode = mode_skinned,
                 Properties* properties = nullptr);
    ~ControlPanel() override;

    Container& inner() { return *inner_; }
    const std::u16string& form_template() const { return template_; }
    const Picture& background() const { return background_; }
    const Picture& background_focus() const { return background_focus_; }

    // A focus change inside makes the panel the focused control outside.
    int on_focus_changed() override;

    bool claim_activation() override;
    void on_focus() override;
    void on_blur() override;
    void on_visible_changed(bool visible) override;
    void on_enabled_changed(bool enabled) override;
    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    bool hit_test(host::Point point) const override;
    // The panel's own flag, or that of the inner control under the point.
    bool gestures(host::Point point) const override;
    void on_pointer_move(host::Point point) override;
    void on_pointer_leave(Control* next_hot) override;
    void on_pointer_down(host::Point point, bool double_click) override;
    void on_pointer_up(host::Point point) override;
    void on_context_down(host::Point point, bool double_click) override;
    void on_context_up(host::Point point) override;
    void on_gesture(host::Point point, int value) override;
    bool on_char(std::u16string_view text) override;
    bool on_keydown(platform::KeyCode key) override;
    bool on_keyup(platform::KeyCode key) override;
    void on_timer_event(std::uint32_t id) override;
    void set_rect(host::Point position, host::Size size) override;
    host::Size minimum_size() const override;
    void read_properties() override;
    Container* inner_container() override { return inner_.get(); }
    void on_pointer_cancel() override;

private:
    void read_template();
    void read_backgrounds();

    std::u16string template_;
    std::unique_ptr<Container> inner_;
    Picture background_;
    Picture background_focus_;
};

}  // namespace skinner
