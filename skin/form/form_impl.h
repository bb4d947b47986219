#pragma once
// The window side of a Form: owns the form's top-level window, is installed
// on it as a window hook, turns its messages into calls on the form through
// one table of routes (the device's own routes first), tracks the pointer
// buttons and the capture, keeps the back buffer, queues texts from other
// processes and holds the form's menu manager. What needs painting is the
// host's invalid area of the window, kept nowhere else. User-interface thread
// only.
#include <deque>
#include <memory>
#include <string>

#include "host/gfx/surface.h"
#include "platform/services/window_hook.h"
#include "skin/form/device_policy.h"
#include "skin/form/menu_manager.h"
#include "skin/form/pointer_button.h"

namespace skinner {

class Form;

class FormImpl : public platform::WindowHook {
public:
    // Registers the form window class when needed, creates the (visible)
    // window and hooks it. The window stays top-level even for a form with an
    // owner: on this display every top-level window is a form of its own.
    explicit FormImpl(Form& form);
    // Unhooks and destroys the window.
    ~FormImpl() override;

    host::LResult window_proc(std::uint32_t message, host::WParam wparam, host::LParam lparam,
                              bool& not_handled) override;

    host::Hwnd hwnd() const { return hwnd_; }
    MenuManager* menu_manager() const { return menu_manager_.get(); }

    // Adds the rectangle to the window's invalid area, which the next
    // WM_PAINT draws.
    void invalidate(const host::Rect& r);
    // The area waiting to be painted (the host's invalid area).
    host::Rect dirty() const;
    // Dropped on a resize; the next paint makes one of the client size.
    const host::Surface& back_buffer() const { return back_buffer_; }
    bool flicker() const { return flicker_; }
    // A drop-down form that closes when it loses the pointer capture.
    void set_combo(bool combo) { combo_ = combo; }
    bool combo() const { return combo_; }

private:
    // One window message as a route's handler sees it.
    struct Message {
        std::uint32_t id;
        host::WParam wparam;
        host::LParam lparam;
        host::LResult& result;
    };
    // False: the message was not handled (the window's own procedure runs).
    using Handler = bool (FormImpl::*)(const Message& m);
    struct Route {
        std::uint32_t message;
        Handler handler;
    };
    static Handler route_of(const DevicePolicy& device, std::uint32_t message);

    bool on_size(const Message& m);
    bool on_activate_pocket(const Message& m);
    bool on_activate_phone(const Message& m);
    bool on_focus_phone(const Message& m);
    bool on_paint(const Message& m);
    bool on_close(const Message& m);
    bool on_erase_background(const Message& m);
    bool on_setting_change(const Message& m);
    bool on_copy_data(const Message& m);
    bool on_external_text(const Message& m);
    bool post_form_key(const Message& m);
    bool post_form_char(const Message& m);
    bool on_key_phone(const Message& m);
    bool on_char_phone(const Message& m);
    bool on_key_up(const Message& m);
    bool on_form_key(const Message& m);
    bool on_end_modal(const Message& m);
    bool on_command(const Message& m);
    bool on_init_menu_popup(const Message& m);
    bool on_hotkey(const Message& m);
    bool on_timer(const Message& m);
    bool on_mouse_move(const Message& m);
    bool on_left_down(const Message& m);
    bool on_left_up(const Message& m);
    bool on_right_down(const Message& m);
    bool on_right_up(const Message& m);
    bool on_capture_changed(const Message& m);
    bool on_wheel(const Message& m);
    bool handled(const Message&) { return true; }

    void on_button_down(PointerButton button, host::Point point, bool double_click);
    void on_button_up(PointerButton button, host::Point point);
    bool any_pressed() const { return pressed_[pointer_primary] || pressed_[pointer_context]; }
    bool hold_wanted(host::Point point) const;
    // Frees the back buffer, taking it back from the window first.
    void release_back_buffer();

    Form& form_;
    const DevicePolicy& device_;
    host::Hwnd hwnd_ = host::kNoWindow;
    bool flicker_;
    bool combo_ = false;
    std::unique_ptr<MenuManager> menu_manager_;
    std::deque<std::u16string> external_texts_;
    bool pressed_[kPointerButtonCount] = {false, false};
    host::Point last_point_;
    int wheel_turn_ = 0;  // a fine wheel's turn short of a whole notch
    host::Surface back_buffer_;
    bool store_lent_ = false;  // the window's store is the back buffer
};

}  // namespace skinner
