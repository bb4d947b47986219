/*
 * Reads a control's cursor, anchors, focus picture, tab order, design geometry and ZOrder from the
 * skin, and registers the control with its container for as long as it exists. A lookup goes to
 * the container's form and the control's name, or in mode_kind to the kind node with no form. In
 * mode_skinned the control's Kind node supplies the defaults first. Effective visibility and
 * enabled state combine the control's own flag with its container's. Timers are asked of the
 * owning form and matched by id when the container passes on timer events.
 */
#include "skin/form/control.h"

#include "host/core/text.h"
#include "host/shell/message_box.h"
#include "platform/services/log.h"
#include "skin/form/container.h"
#include "skin/form/owning_form.h"
#include "skin/properties/properties.h"

namespace skinner {
namespace {

// The default that tells "the skin defines this" from "it does not".
constexpr std::int32_t kNotDefined = 199901;

}  // namespace

// The properties are read before add_control, because the container inserts by ZOrder and places
// the control by its anchors and design geometry at that moment. The qualified call runs this
// class's version whatever the derived type.
Control::Control(Container& container, std::u16string name, int mode)
    : mode_(mode), container_(&container) {
    (mode == mode_kind ? kind_ : name_) = std::move(name);
    set_forward(&container);
    Control::read_properties();
    container.add_control(this);
}

Control::~Control() {
    container_->remove_control(this);
}

OwningForm& Control::form() const {
    return container_->form();
}

// A change of ZOrder re-sorts the whole container, so paint order and hit order follow it at once.
void Control::set_zorder(std::int32_t z) {
    zorder_ = z;
    container_->sort_controls();
}

// A control that stops wanting focus while focused hands the focus on.
void Control::set_want_focus(bool want) {
    want_focus_ = want;
    if (!wants_focus() && container_->focused() == this) container_->move_focus(true);
}

void Control::paint(host::DeviceContext& dc, host::Point, host::Size) {
    // The focus picture is drawn only while the container is active and this control holds its
    // focus.
    if (container_->has_focus(this)) focus_picture_.draw(dc, position_, size_);
}

bool Control::hit_test(host::Point point) const {
    return rect().contains(point);
}

void Control::on_timer_event(std::uint32_t id) {
    // Id 0 means no timer, so an event with id 0 never reaches a control.
    if (id != 0 && id == timer_id_) on_control_timer();
}

// The old area and then the new one are invalidated, so both are redrawn.
void Control::set_rect(host::Point position, host::Size size) {
    if (position == position_ && size == size_) return;
    invalidate();
    position_ = position;
    size_ = size;
    invalidate();
}

// look_kind_ is cleared and read first because every later read takes its defaults from it. Kind
// itself is therefore read from the control's own node only. Visible, Enabled, Gestures and
// WantFocus are not read from the skin, and a skin that sets them is reported. In mode_not_skinned
// every field keeps its value.
void Control::read_properties() {
    if (mode_ == mode_not_skinned) return;
    look_kind_.clear();
    if (mode_ == mode_skinned) look_kind_ = text_property(u"Kind", u"");
    cursor_ = cursor_property(u"Cursor", 0);
    anchor_x_ = anchor_from_text(text_property(u"AnchorX", u""));
    anchor_y_ = anchor_from_text(text_property(u"AnchorY", u""));
    focus_picture_ = picture_property(u"Focus", Picture());
    tab_order_ = integer_property(u"TabOrder", 0);
    design_position_ = point_property(u"Position", {0, 0});
    const host::Point size = point_property(u"Size", {0, 0});
    design_size_ = {size.x, size.y};
    reject_integer_property(u"Visible");
    reject_integer_property(u"Enabled");
    reject_integer_property(u"Gestures");
    zorder_ = integer_property(u"ZOrder", 0);
    reject_integer_property(u"WantFocus");
}

void Control::invalidate() {
    // Hidden controls, including those hidden through the container, request no redraw.
    if (is_visible()) form().invalidate(position_, size_);
}

bool Control::is_visible() const {
    return visible_ && container_->visible();
}

bool Control::is_enabled() const {
    return enabled_ && container_->enabled();
}

// The redraw calls the form directly, because after hiding, invalidate() would skip it. When the
// control has been hidden, it passes the focus on and drops the hover. When it becomes visible
// while nothing is focused, it takes the focus without on_focus_changed.
void Control::set_visible(bool visible) {
    const bool before = is_visible();
    visible_ = visible;
    const bool after = is_visible();
    if (before != after) {
        on_visible_changed(after);
        form().invalidate(position_, size_);
    }
    if (!visible_ && container_->focused() == this) container_->move_focus(true);
    if (!visible_ && container_->hot() == this) container_->on_pointer_gone();
    if (after && is_enabled() && wants_focus() && container_->focused() == nullptr)
        container_->set_focus(this);
}

void Control::set_enabled(bool enabled) {
    const bool before = is_enabled();
    enabled_ = enabled;
    const bool after = is_enabled();
    if (before != after) {
        on_enabled_changed(after);
        invalidate();
    }
    if (!enabled_ && container_->focused() == this) container_->move_focus(true);
}

// Unlike Container::set_focus, this also tells the container's listener.
void Control::set_focus() {
    container_->set_focus(this);
    container_->on_focus_changed();
}

// Each control has at most one timer, so a new one replaces the old.
void Control::set_timer(double seconds) {
    stop_timer();
    timer_id_ = form().set_timer(seconds);
}

void Control::stop_timer() {
    if (timer_id_ == 0) return;
    form().kill_timer(timer_id_);
    timer_id_ = 0;
}

std::u16string_view Control::node_form() const {
    return mode_ == mode_kind ? std::u16string_view() : std::u16string_view(container_->name());
}

std::u16string_view Control::node_control() const {
    return mode_ == mode_kind ? kind_ : name_;
}

// The value from the Kind node becomes the default for the control's own node, so the control's
// node wins and the kind fills the gaps.
template <class T, class Get>
T Control::read(T default_value, Get get) const {
    Properties* p = container_->properties();
    if (mode_ == mode_not_skinned || !p) return default_value;
    if (mode_ == mode_skinned && !look_kind_.empty())
        default_value = get(*p, std::u16string_view(), look_kind_, default_value);
    return get(*p, node_form(), node_control(), default_value);
}

Color Control::color_property(std::u16string_view property, const Color& default_value) const {
    return read(default_value, [&](Properties& p, auto form, auto control, const Color& d) {
        return p.color(form, control, property, d);
    });
}

std::u16string Control::text_property(std::u16string_view property,
                                      const std::u16string& default_value) const {
    return read(default_value, [&](Properties& p, auto form, auto control, const auto& d) {
        return p.text(form, control, property, d);
    });
}

std::int32_t Control::scaled_integer_property(std::u16string_view property,
                                              std::int32_t default_value) const {
    // The kind's value comes back scaled and is then kept as it is.
    return read(default_value, [&](Properties& p, auto form, auto control, std::int32_t d) {
        return p.scaled_integer(form, control, property, d);
    });
}

std::int32_t Control::integer_property(std::u16string_view property,
                                       std::int32_t default_value) const {
    return read(default_value, [&](Properties& p, auto form, auto control, std::int32_t d) {
        return p.integer(form, control, property, d);
    });
}

host::Point Control::point_property(std::u16string_view property, host::Point default_value) const {
    return read(default_value, [&](Properties& p, auto form, auto control, host::Point d) {
        return p.point(form, control, property, d);
    });
}

std::int32_t Control::cursor_property(std::u16string_view property,
                                      std::int32_t default_value) const {
    return read(default_value, [&](Properties& p, auto form, auto control, std::int32_t d) {
        return p.cursor(form, control, property, d);
    });
}

Picture Control::picture_property(std::u16string_view property,
                                  const Picture& default_value) const {
    return read(default_value, [&](Properties& p, auto form, auto control, const Picture& d) {
        return p.picture(form, control, property, d);
    });
}

Font Control::font_property(std::u16string_view property, const Font& default_value) const {
    return read(default_value, [&](Properties& p, auto form, auto control, const Font& d) {
        return p.font(form, control, property, d);
    });
}

// Only properties the skin actually sets are reported. The message box waits for the user before
// the read goes on.
void Control::reject_integer_property(std::u16string_view property) {
    if (integer_property(property, kNotDefined) != kNotDefined)
        report_unsupported(u"Count Property {", property);
}

void Control::reject_text_property(std::u16string_view property) {
    if (text_property(property, u"199901") != u"199901")
        report_unsupported(u"String Property {", property);
}

void Control::report_unsupported(std::u16string_view kind, std::u16string_view property) {
    const std::u16string text = u"Form {" + container_->name() + u"}\n" + u"Control {" + name_ +
                                u"}\n" + std::u16string(kind) + std::u16string(property) + u"}\n";
    platform::get_log() << "Unsupported: " << text;
    host::message_box(form().window(), text, u"Unsupported", host::MB_OK);
}

}  // namespace skinner
