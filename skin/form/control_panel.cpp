/*
 * Builds a panel's inner container and routes the outer container's calls into it. The constructor
 * reads the template name, then makes the inner container over the given properties or the form's,
 * with the panel as its listener. It copies the visible and enabled state into it, reads the
 * backgrounds, lays it out, and only then creates the template's controls. Pointer, key, character
 * and timer calls go straight to the inner container, and a focus change inside becomes the panel
 * taking the focus outside.
 */
#include "skin/form/control_panel.h"

#include <algorithm>

#include "skin/form/owning_form.h"
#include "skin/properties/properties.h"

namespace skinner {

ControlPanel::ControlPanel(Container& container, std::u16string name, int mode,
                           Properties* properties)
    : Control(container, std::move(name), mode) {
    // The template is read before the inner container exists, because that container is named
    // after it.
    read_template();
    inner_ = std::make_unique<Container>(
        container.form(), properties ? properties : container.properties(), template_, this,
        mode == mode_not_skinned ? Container::mode_not_skinned : Container::mode_skinned);
    inner_->set_visible(is_visible());
    inner_->set_enabled(is_enabled());
    read_backgrounds();
    // set_rect skips the inner layout while inner_ is null, so it is called again here to lay the
    // inner container out over the panel's rectangle.
    set_rect(position(), size());
    // Auto controls are created last, once the inner container has its state and rectangle.
    inner_->create_auto_controls();
}

ControlPanel::~ControlPanel() {
    // The inner container and its controls go first, while the panel they report to is still
    // whole.
    inner_.reset();
}

void ControlPanel::read_template() {
    template_ = text_property(u"FormTemplate", u"");
}

void ControlPanel::read_backgrounds() {
    background_ = picture_property(u"Background", Picture());
    Picture focus = picture_property(u"BackgroundFocus", Picture());
    Properties* p = inner_->properties();
    // Template values apply only to a skinned panel that has a template. A template picture
    // overrides the panel's own whenever it has a name, even if it failed to load, because only
    // the name is tested.
    if (!template_.empty() && p && mode() != mode_not_skinned) {
        // A picture the template names (loaded or not) replaces the panel's own.
        Picture own = p->form_picture(template_, u"Background", Picture());
        if (!own.name().empty()) background_ = own;
        own = p->form_picture(template_, u"BackgroundFocus", Picture());
        if (!own.name().empty()) focus = own;
    }
    // Without a named focus picture, the focused look is the normal background: a panel with only
    // "Background" draws that picture in both states.
    background_focus_ = focus.name().empty() ? background_ : focus;
}

void ControlPanel::read_properties() {
    Control::read_properties();
    // A call made before inner_ exists reads only the common properties; the constructor reads the
    // rest after it.
    if (!inner_) return;  // still constructing: the constructor goes on from here
    read_template();
    // The inner container is renamed to the possibly changed template before reload, so reload
    // reads the new template form.
    inner_->set_name(template_);
    inner_->reload();
    read_backgrounds();
}

int ControlPanel::on_focus_changed() {
    // Makes the panel the focused control of its own container, then passes the change on as that
    // container's.
    container().set_focus(this);
    return container().on_focus_changed();
}

bool ControlPanel::claim_activation() {
    Control* focused = inner_->focused();
    // Only the focused inner control can claim activation; with nothing focused inside, the panel
    // declines.
    return focused ? focused->claim_activation() : false;
}

void ControlPanel::on_focus() {
    invalidate();
    inner_->activate(true);
}

void ControlPanel::on_blur() {
    invalidate();
    inner_->activate(false);
}

void ControlPanel::on_visible_changed(bool visible) {
    inner_->set_visible(visible);
}

void ControlPanel::on_enabled_changed(bool enabled) {
    inner_->set_enabled(enabled);
}

void ControlPanel::paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) {
    const Picture& look = container().has_focus(this) ? background_focus_ : background_;
    // Painting order is the background, then the inner controls, then the base focus picture on
    // top.
    look.draw(dc, position(), size());
    inner_->paint(dc, dirty_origin, dirty_size);
    Control::paint(dc, dirty_origin, dirty_size);
}

bool ControlPanel::hit_test(host::Point point) const {
    // Any visible inner control under the point counts as a hit, even outside the panel's
    // rectangle. Otherwise the point must lie in the rectangle and on an opaque pixel of the
    // background.
    for (const Control* c : inner_->controls())
        if (c->is_visible() && c->hit_test(point)) return true;
    return rect().contains(point) && !background_.transparent_at(point, position(), size());
}

bool ControlPanel::gestures(host::Point point) const {
    if (Control::gestures(point)) return true;
    const auto& controls = inner_->controls();
    // Walks from the last control to the first. The first visible control under the point decides
    // alone, and a disabled one yields false.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->is_visible() && (*it)->hit_test(point))
            return (*it)->is_enabled() && (*it)->gestures(point);
    return false;
}

void ControlPanel::on_pointer_move(host::Point point) {
    inner_->on_pointer_move(point);
}
void ControlPanel::on_pointer_leave(Control*) {
    inner_->on_pointer_gone();
}
void ControlPanel::on_pointer_down(host::Point point, bool double_click) {
    inner_->on_pointer_down(point, double_click);
}
void ControlPanel::on_pointer_up(host::Point point) {
    inner_->on_pointer_up(point);
}
void ControlPanel::on_context_down(host::Point point, bool double_click) {
    inner_->on_context_down(point, double_click);
}
void ControlPanel::on_context_up(host::Point point) {
    inner_->on_context_up(point);
}
void ControlPanel::on_gesture(host::Point point, int value) {
    inner_->on_gesture(point, value);
}
bool ControlPanel::on_char(std::u16string_view text) {
    return inner_->on_char(text);
}
bool ControlPanel::on_keydown(platform::KeyCode key) {
    return inner_->on_keydown(key);
}
bool ControlPanel::on_keyup(platform::KeyCode key) {
    return inner_->on_keyup(key);
}
void ControlPanel::on_timer_event(std::uint32_t id) {
    // The base handles the panel's own timer id before the inner controls see it.
    Control::on_timer_event(id);
    inner_->on_timer(id);
}
void ControlPanel::on_pointer_cancel() {
    inner_->cancel_pointer();
}

void ControlPanel::set_rect(host::Point position, host::Size size) {
    Control::set_rect(position, size);
    // Skips the inner layout during construction, before inner_ exists.
    if (inner_) inner_->layout(position, size);
}

host::Size ControlPanel::minimum_size() const {
    // Grows to fit the inner controls: a design size of 100×40 with an inner need of 80×60 gives
    // 100×60.
    const host::Size inner = inner_->minimum_size();
    return {std::max(design_size().width, inner.width),
            std::max(design_size().height, inner.height)};
}

}  // namespace skinner
