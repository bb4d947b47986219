/*
 * Routes events to the controls that register with a container, keeps its focus, hot and capture
 * state, and places and paints them. Controls add and remove themselves as they are built and
 * destroyed. The container owns only the automatic controls it makes from the skin form's control
 * list. Handlers of a control may add or remove controls, so loops that call out iterate over a
 * copy and re-check membership. A file-local guard stops skin forms that contain themselves from
 * being built without end.
 */
#include "skin/form/container.h"

#include <algorithm>
#include <climits>

#include "host/display/cursor.h"
#include "host/display/keyboard.h"
#include "host/display/virtual_keys.h"
#include "platform/services/log.h"
#include "skin/form/control.h"
#include "skin/form/control_factory.h"
#include "skin/properties/device_class.h"
#include "skin/properties/properties.h"

using platform::key_down;

namespace skinner {
namespace {

// The skin names system cursors by their classic numbers (see cursor_id).
host::SystemCursor cursor_shape(std::int32_t id) {
    // Any other number, including the 0 that set_hot passes when nothing is hot, gives the arrow.
    switch (id) {
        case 32513:
            return host::SystemCursor::ibeam;
        case 32514:
        case 32650:
            return host::SystemCursor::wait;
        case 32649:
            return host::SystemCursor::hand;
        default:
            return host::SystemCursor::arrow;
    }
}

// The skin forms whose automatic controls are being made or read again,
// outermost first. A panel whose template holds itself, directly or through
// other templates, would nest without end: the repeated form gets none.
class NestingGuard {
public:
    // The list is static and shared by every guard, so nested reloads of different containers see
    // one another. A repeated name is not pushed, and only a guard that pushed pops, so the list
    // stays balanced. An empty name is never counted as repeated.
    explicit NestingGuard(const std::u16string& name) : repeated_(contains(name)) {
        if (repeated_)
            platform::get_log() << "Container: form " << name << " holds itself\n";
        else
            forms().push_back(name);
    }
    ~NestingGuard() {
        if (!repeated_) forms().pop_back();
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool repeated() const { return repeated_; }

private:
    static std::vector<std::u16string>& forms() {
        static std::vector<std::u16string> list;
        return list;
    }
    static bool contains(const std::u16string& name) {
        return !name.empty() && std::find(forms().begin(), forms().end(), name) != forms().end();
    }
    bool repeated_;
};

// Both axes go through anchored_span with the control's own anchors and design geometry. The
// control's set_rect skips the redraw when nothing changed.
void place(Control& c, host::Point origin, host::Size size, host::Size design) {
    const Span x = anchored_span(c.anchor_x(), origin.x, size.width, design.width,
                                 c.design_position().x, c.design_size().width);
    const Span y = anchored_span(c.anchor_y(), origin.y, size.height, design.height,
                                 c.design_position().y, c.design_size().height);
    c.set_rect({x.position, y.position}, {x.length, y.length});
}

}  // namespace

// size_ starts equal to the design size, so any control added before the first layout() gets its
// design span, offset by origin_.
Container::Container(OwningForm& form, Properties* properties, std::u16string name,
                     EventSink* listener, int mode)
    : form_(&form), properties_(properties), name_(std::move(name)), mode_(mode) {
    set_forward(listener);
    read_design_size();
    size_ = design_size_;
}

Container::~Container() {
    destroy_auto_controls();
}

// Without a skin, the design size is zero. On a smartphone, SizeNoButtons replaces Size when the
// skin sets it. The INT_MIN pair tells "not set" apart from any real size, including zero.
void Container::read_design_size() {
    design_size_ = {};
    if (!skinned()) return;
    host::Point size = properties_->form_point(name_, u"Size", {0, 0});
    if (is_smartphone()) {
        constexpr host::Point kAbsent{INT_MIN, INT_MIN};
        const host::Point no_buttons = properties_->form_point(name_, u"SizeNoButtons", kAbsent);
        if (no_buttons != kAbsent) size = no_buttons;
    }
    design_size_ = {size.x, size.y};
}

// While inactive, the new focus is only recorded and no control is told. on_focus_changed is left
// to the callers.
void Container::set_focus(Control* control) {
    if (control == focused_) return;
    if (active_ && focused_) focused_->on_blur();
    focused_ = control;
    if (active_ && focused_) focused_->on_focus();
}

bool Container::has_focus(const Control* control) const {
    return active_ && control != nullptr && control == focused_;
}

// Deactivating keeps focused_, so the next activation focuses the same control again, unless it is
// gone by then.
void Container::activate(bool active) {
    if (!active) {
        active_ = false;
        if (focused_) focused_->on_blur();
        return;
    }
    // The focus is found before the flag is set, so the control hears one on_focus.
    if (!focused_) move_focus(true);
    active_ = true;
    if (focused_) focused_->on_focus();
}

// controls_ is in ascending ZOrder, so later controls paint over earlier ones. Each control gets a
// clip limited to its own rect within the area. The saved state is restored, so one control's clip
// never reaches the next.
void Container::paint(host::DeviceContext& dc, host::Point origin, host::Size size) {
    const host::Rect area(origin, size);
    for (Control* c : controls_) {
        if (!c->is_visible()) continue;
        const host::Rect part = c->rect().intersect(area);
        if (part.empty()) continue;
        const host::DeviceContext::State state = dc.save();
        dc.intersect_clip(part);
        c->paint(dc, origin, size);
        dc.restore(state);
    }
}

void Container::layout(host::Point origin, host::Size size) {
    origin_ = origin;
    size_ = size;
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        place(**it, origin_, size_, design_size_);
}

// The guard stays alive for the whole reload, so nested panels reloading inside read_properties
// still see this form as in progress. Auto controls are destroyed and rebuilt, and then every
// control rereads its properties. The snapshot skips controls removed meanwhile, and controls
// added meanwhile are not read here. The final sort takes in ZOrder values that changed on
// rereading.
void Container::reload() {
    const NestingGuard guard(name_);
    destroy_auto_controls();
    read_design_size();
    if (!guard.repeated()) make_auto_controls();
    const std::vector<Control*> all = controls_;
    for (Control* c : all)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end())
            c->read_properties();
    sort_controls();
}

// The highest ZOrder is tried first. Disabled controls are still hit, so they shadow the controls
// beneath them; the callers then clear hot instead.
Control* Container::topmost_at(host::Point point) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->is_visible() && (*it)->hit_test(point)) return *it;
    return nullptr;
}

// The old hot control learns which control took over. The cursor follows the new hot control's
// Cursor value.
void Container::set_hot(Control* control) {
    if (control == hot_) return;
    Control* old = hot_;
    hot_ = control;
    if (old) old->on_pointer_leave(control);
    if (control) control->on_pointer_enter();
    host::set_cursor(cursor_shape(control ? control->cursor() : 0));
}

// During a capture every move goes to the captured control, and hot is left as it is, even when
// the pointer leaves it.
void Container::on_pointer_move(host::Point point) {
    last_point_ = point;
    if (captured_) {
        captured_->on_pointer_move(point);
        return;
    }
    Control* hit = topmost_at(point);
    if (hit && hit->is_enabled()) {
        set_hot(hit);
        hit->on_pointer_move(point);
    } else {
        set_hot(nullptr);
    }
}

void Container::on_pointer_gone() {
    if (!captured_) set_hot(nullptr);
}

// Only the first button of a press picks and captures a control. A second button pressed during
// the capture goes to the same control, wherever the pointer is.
void Container::button_down(PointerButton b, host::Point point, bool double_click) {
    last_point_ = point;
    if (!captured_) {
        Control* hit = topmost_at(point);
        if (!hit) return;
        if (!hit->is_enabled()) {
            set_hot(nullptr);
            return;
        }
        set_hot(hit);
        captured_ = hit;
        if (hit->wants_focus() && focused_ != hit) {
            set_focus(hit);
            on_focus_changed();
        }
    }
    Control* c = captured_;
    // on_focus_changed reaches the listener, which may cancel the pointer or destroy the control;
    // either way captured_ is cleared.
    if (!c) return;  // the focus change took it away
    pressed_[b] = true;
    if (b == pointer_primary)
        c->on_pointer_down(point, double_click);
    else
        c->on_context_down(point, double_click);
}

// The capture ends only when no button is still held. For example, with primary and context both
// down, releasing primary keeps the capture, and releasing context then ends it.
void Container::button_up(PointerButton b, host::Point point) {
    last_point_ = point;
    Control* c = captured_;
    if (!c || !pressed_[b]) return;
    // The press is cleared before the control hears the release, so a nested
    // loop run by the release (a click that opens a dialog) cannot release it again.
    pressed_[b] = false;
    if (!any_pressed()) captured_ = nullptr;
    if (b == pointer_primary)
        c->on_pointer_up(point);
    else
        c->on_context_up(point);
}

void Container::on_pointer_down(host::Point point, bool double_click) {
    button_down(pointer_primary, point, double_click);
}
void Container::on_pointer_up(host::Point point) {
    button_up(pointer_primary, point);
}
void Container::on_context_down(host::Point point, bool double_click) {
    button_down(pointer_context, point, double_click);
}
void Container::on_context_up(host::Point point) {
    button_up(pointer_context, point);
}

void Container::on_gesture(host::Point point, int value) {
    // A captured control gets the gesture even when it is no longer under the point.
    Control* c = captured_ ? captured_ : topmost_at(point);
    if (c) c->on_gesture(point, value);
}

bool Container::on_char(std::u16string_view text) {
    return focused_ ? focused_->on_char(text) : false;
}

// The focused control sees the key first. Tab with Ctrl or Alt held is left unconsumed, and
// Shift+Tab moves backward. Wrapping returns false, so the caller may hand focus on elsewhere.
bool Container::on_keydown(platform::KeyCode key) {
    if (focused_ && focused_->on_keydown(key)) return true;
    switch (key) {
        case platform::key_tab:
            if (host::key_down(host::VK_CONTROL) || host::key_down(host::VK_MENU)) return false;
            return move_focus(!host::key_down(host::VK_SHIFT));
        // This key_down is platform::key_down, the key code brought in by the using-declaration,
        // not the host::key_down query used for Tab.
        case key_down:
            return move_focus(true);
        case platform::key_up:
            return move_focus(false);
        default:
            return false;
    }
}

bool Container::on_keyup(platform::KeyCode key) {
    return focused_ ? focused_->on_keyup(key) : false;
}

void Container::on_timer(std::uint32_t id) {
    // A timer handler may destroy controls, so the snapshot is checked against controls_ before
    // each call.
    const std::vector<Control*> all = controls_;
    for (Control* c : all)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end())
            c->on_timer_event(id);
}

void Container::create_auto_controls() {
    const NestingGuard guard(name_);
    if (guard.repeated()) return;
    make_auto_controls();
}

// Each made control registers itself with this container as it is built. Entries the factory
// cannot make are skipped. Automatic controls never take the keyboard focus.
void Container::make_auto_controls() {
    if (!skinned()) return;
    const std::uint32_t count = properties_->control_count(name_);
    for (std::uint32_t i = 0; i < count; ++i) {
        const ControlEntry entry = properties_->control(name_, i);
        std::unique_ptr<Control> c = make_auto_control(entry.class_name, *this, entry.name);
        if (!c) continue;
        c->set_want_focus(false);
        auto_controls_.push_back(std::move(c));
    }
}

void Container::destroy_auto_controls() {
    // Each destruction takes the control out of controls_; the list of owned
    // ones is emptied first so that nothing points into it meanwhile.
    std::vector<std::unique_ptr<Control>> doomed = std::move(auto_controls_);
    auto_controls_.clear();
    while (!doomed.empty()) doomed.pop_back();
}

void Container::add_control(Control* control) {
    // upper_bound puts the new control after every control with the same ZOrder, which keeps
    // insertion order within a ZOrder. The control is placed at once with the current geometry.
    const auto at =
        std::upper_bound(controls_.begin(), controls_.end(), control->zorder(),
                         [](std::int32_t z, const Control* c) { return z < c->zorder(); });
    controls_.insert(at, control);
    place(*control, origin_, size_, design_size_);
}

// The container's pointers to the control are dropped without moving the focus or calling
// on_focus_changed. Losing the captured control also clears the held buttons, so the next press
// starts a new capture.
void Container::remove_control(Control* control) {
    if (focused_ == control) focused_ = nullptr;
    if (hot_ == control) hot_ = nullptr;
    if (captured_ == control) {
        captured_ = nullptr;
        clear_pressed();
    }
    control->stop_timer();
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

// Candidates are ordered by TabOrder, and the stable sort keeps ZOrder order among ties. With A, B
// and C, moving forward from C focuses A and returns false, and moving backward from A focuses C
// and returns false. With no current member, forward takes the first and backward the last, and
// both return true. With no candidates, the focus is cleared and the result is false.
bool Container::move_focus(bool forward) {
    std::vector<Control*> candidates;
    for (Control* c : controls_)
        if (c->wants_focus() && c->is_visible() && c->is_enabled()) candidates.push_back(c);
    std::stable_sort(candidates.begin(), candidates.end(), [](const Control* a, const Control* b) {
        return a->tab_order() < b->tab_order();
    });
    Control* const before = focused_;
    bool moved = false;
    if (candidates.empty()) {
        set_focus(nullptr);
    } else {
        const auto it = std::find(candidates.begin(), candidates.end(), focused_);
        const bool member = it != candidates.end();
        if (forward) {
            if (!member) {
                set_focus(candidates.front());
                moved = true;
            } else if (it + 1 == candidates.end()) {
                set_focus(candidates.front());  // wrapped: the caller may move on
            } else {
                set_focus(*(it + 1));
                moved = true;
            }
        } else {
            if (member && it == candidates.begin()) {
                set_focus(candidates.back());
            } else {
                set_focus(member ? *(it - 1) : candidates.back());
                moved = true;
            }
        }
    }
    if (focused_ != before) on_focus_changed();
    return moved;
}

void Container::sort_controls() {
    std::stable_sort(controls_.begin(), controls_.end(),
                     [](const Control* a, const Control* b) { return a->zorder() < b->zorder(); });
}

// The state is cleared before the control is told, so anything that handler does starts with no
// capture. A control is told only if a button was actually held. Hot is left as it is.
void Container::cancel_pointer() {
    Control* c = captured_;
    const bool held = any_pressed();
    captured_ = nullptr;
    clear_pressed();
    if (c && held) c->on_pointer_cancel();
}

// The state is cleared first, and then the held buttons are released at the last known point,
// primary before context, as if the user had let go.
void Container::release_held_buttons() {
    Control* c = captured_;
    const bool primary = pressed_[pointer_primary], context = pressed_[pointer_context];
    captured_ = nullptr;
    clear_pressed();
    if (!c) return;
    if (primary) c->on_pointer_up(last_point_);
    if (context) c->on_context_up(last_point_);
}

void Container::set_visible(bool visible) {
    if (visible == visible_) return;
    // A hidden container has nothing under the pointer: a control it kept as
    // hot would come back highlighted wherever the pointer has gone since.
    if (!visible) set_hot(nullptr);
    // Effective visibility is taken before and after the flag changes, and only controls whose
    // visibility actually changed are told.
    std::vector<bool> before;
    for (Control* c : controls_) before.push_back(c->is_visible());
    visible_ = visible;
    const std::vector<Control*> all = controls_;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->is_visible() != before[i]) all[i]->on_visible_changed(all[i]->is_visible());
}

// Disabling also clears hot and delivers the releases of any held buttons. A handler may remove
// controls, so each one is checked before it is told and redrawn.
void Container::set_enabled(bool enabled) {
    if (enabled == enabled_) return;
    std::vector<bool> before;
    for (Control* c : controls_) before.push_back(c->is_enabled());
    enabled_ = enabled;
    if (!enabled) {
        set_hot(nullptr);
        release_held_buttons();
    }
    const std::vector<Control*> all = controls_;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (std::find(controls_.begin(), controls_.end(), all[i]) == controls_.end()) continue;
        if (all[i]->is_enabled() == before[i]) continue;
        all[i]->on_enabled_changed(all[i]->is_enabled());
        all[i]->invalidate();
    }
}

// Only both_side controls grow with the container, so only they raise the minimum. For example, a
// design width of 300 with a both_side control designed 100 wide whose minimum is 150 gives 350.
host::Size Container::minimum_size() const {
    host::Size m = design_size_;
    for (const Control* c : controls_) {
        const host::Size cm = c->minimum_size();
        if (c->anchor_x() == both_side)
            m.width = std::max(m.width, design_size_.width + cm.width - c->design_size().width);
        if (c->anchor_y() == both_side)
            m.height =
                std::max(m.height, design_size_.height + cm.height - c->design_size().height);
    }
    return m;
}

}  // namespace skinner
