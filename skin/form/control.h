#pragma once
// The base of every skinned element of a form: it belongs to one Container,
// reads its look from the skin node of its name (or of a kind), is placed by
// its anchors, paints itself in its rectangle and receives pointer, key,
// character, focus and timer calls from its container. Notifications it does
// not handle go on to its container. User-interface thread only.
//
// Subclasses read their own properties in their constructor after the base
// has read the common ones (a base constructor cannot reach an override).
#include <cstdint>
#include <string>
#include <string_view>

#include "host/gfx/device_context.h"
#include "platform/services/key_code.h"
#include "skin/form/anchored_layout.h"
#include "skin/form/event_sink.h"
#include "skin/picture/color.h"
#include "skin/picture/font.h"
#include "skin/picture/picture.h"

namespace skinner {

class Container;
class OwningForm;

class Control : public EventSink {
public:
    enum Mode : int {
        mode_skinned = 0,      // the node of (container's form name, control name)
        mode_kind = 1,         // the kind of that name
        mode_not_skinned = 2,  // reads no properties
    };

    // Reads the common properties, then joins the container (which places it).
    Control(Container& container, std::u16string name, int mode = mode_skinned);
    // Leaves the container, which forgets it and stops its timer.
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // A control does not pass on its container's focus changes.
    int on_focus_changed() override { return 0; }

    // Stacking and focus.
    virtual void set_zorder(std::int32_t z);
    virtual void set_want_focus(bool want);
    virtual bool wants_focus() const { return want_focus_; }
    virtual bool claim_activation() { return false; }
    // Focus, visibility and gestures.
    virtual void on_focus() { invalidate(); }
    virtual void on_blur() { invalidate(); }
    virtual void on_visible_changed(bool /*visible*/) {}
    virtual void set_gestures(bool gestures) { gestures_ = gestures; }
    // True asks the form to recognise tap-and-hold at the point.
    virtual bool gestures(host::Point /*point*/) const { return gestures_; }
    virtual void on_enabled_changed(bool /*enabled*/) {}
    // Paints the control: the dirty area is in form client coordinates; the base draws the
    // focus picture while its container shows it focused.
    virtual void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size);
    // The pointer over the control.
    virtual std::int32_t cursor() const { return cursor_; }
    virtual bool hit_test(host::Point point) const;
    virtual void on_pointer_enter() {}
    virtual void on_pointer_move(host::Point /*point*/) {}
    virtual void on_pointer_leave(Control* /*next_hot*/) {}
    virtual void on_pointer_down(host::Point /*point*/, bool /*double_click*/) {}
    virtual void on_pointer_up(host::Point /*point*/) {}
    virtual void on_context_down(host::Point /*point*/, bool /*double_click*/) {}
    virtual void on_context_up(host::Point /*point*/) {}
    virtual void on_gesture(host::Point /*point*/, int /*value*/) {}
    // Keys: true when consumed.
    virtual bool on_char(std::u16string_view /*text*/) { return false; }
    virtual bool on_keydown(platform::KeyCode /*key*/) { return false; }
    virtual bool on_keyup(platform::KeyCode /*key*/) { return false; }
    // Timers.
    virtual void on_control_timer() {}
    virtual void on_timer_event(std::uint32_t id);
    // Size and properties.
    virtual void set_rect(host::Point position, host::Size size);
    virtual host::Size minimum_size() const { return design_size_; }
    virtual void read_properties();
    virtual Container* inner_container() { return nullptr; }
    // The pointer was taken away while a button was held on this control (a
    // message box or popup opened, the window lost the capture): drop the
    // pressed look without acting, as no release will come.
    virtual void on_pointer_cancel() {}

    void invalidate();
    void set_visible(bool visible);
    void set_enabled(bool enabled);
    void set_focus();
    // A repeating form timer of this control (on_control_timer), replacing
    // the running one.
    void set_timer(double seconds);
    void stop_timer();
    std::uint32_t timer_id() const { return timer_id_; }

    int mode() const { return mode_; }
    Container& container() const { return *container_; }
    OwningForm& form() const;
    const std::u16string& name() const { return name_; }
    const std::u16string& kind_name() const { return kind_; }
    bool own_visible() const { return visible_; }
    bool own_enabled() const { return enabled_; }
    bool is_visible() const;  // and the container's visible flag
    bool is_enabled() const;  // and the container's enabled flag
    std::int32_t zorder() const { return zorder_; }
    std::int32_t tab_order() const { return tab_order_; }
    Anchor anchor_x() const { return anchor_x_; }
    Anchor anchor_y() const { return anchor_y_; }
    host::Point position() const { return position_; }
    host::Size size() const { return size_; }
    host::Rect rect() const { return {position_, size_}; }
    host::Point design_position() const { return design_position_; }
    host::Size design_size() const { return design_size_; }
    const Picture& focus_picture() const { return focus_picture_; }

    // The control's skin properties, or the default (always in mode_not_skinned).
    Color color_property(std::u16string_view property, const Color& default_value) const;
    std::u16string text_property(std::u16string_view property,
                                 const std::u16string& default_value) const;
    std::int32_t scaled_integer_property(std::u16string_view property,
                                         std::int32_t default_value) const;
    std::int32_t integer_property(std::u16string_view property, std::int32_t default_value) const;
    host::Point point_property(std::u16string_view property, host::Point default_value) const;
    std::int32_t cursor_property(std::u16string_view property, std::int32_t default_value) const;
    Picture picture_property(std::u16string_view property, const Picture& default_value) const;
    Font font_property(std::u16string_view property, const Font& default_value) const;

    // Properties the program alone sets: a skin that defines one is told so
    // in an "Unsupported" message box (the program goes on).
    void reject_integer_property(std::u16string_view property);
    void reject_text_property(std::u16string_view property);

private:
    friend class Container;
    std::u16string_view node_form() const;
    std::u16string_view node_control() const;
    void report_unsupported(std::u16string_view kind, std::u16string_view property);
    // Reads `property` through `get` from the control's node; a skinned
    // control with a "Kind" takes that kind's value where its node has none.
    template <class T, class Get>
    T read(T default_value, Get get) const;

    int mode_;
    Container* container_;
    std::u16string name_;
    std::u16string kind_;
    // A skinned control's "Kind": the kind that gives the values its own node
    // lacks, so that the forms of a skin share one look per kind of control.
    std::u16string look_kind_;
    std::int32_t cursor_ = 0;
    std::int32_t zorder_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool want_focus_ = true;
    Anchor anchor_x_ = min_side;
    Anchor anchor_y_ = min_side;
    host::Point position_;
    host::Size size_;
    host::Point design_position_;
    host::Size design_size_;
    Picture focus_picture_;
    std::uint32_t timer_id_ = 0;
    std::int32_t tab_order_ = 0;
    bool gestures_ = false;
};

}  // namespace skinner
