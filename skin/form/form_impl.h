#pragma once
// The window side of a Form: owns the form's top-level window, is installed
// on it as a window hook, turns its messages into calls on the form, tracks
// the pointer buttons and the capture, keeps the back buffer and the dirty
// rectangle, queues texts from other processes and holds the form's menu
// manager. User-interface thread only.
#include <deque>
#include <memory>
#include <string>

#include "host/gfx/surface.h"
#include "platform/services/window_hook.h"
#include "skin/form/menu_manager.h"

namespace skinner {

class Form;

class FormImpl : public WindowHook {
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

    // Adds the rectangle to the dirty area and asks the window to repaint it.
    void invalidate(const host::Rect& r);
    host::Rect dirty() const { return dirty_; }
    // Dropped on a resize; the next paint makes one of the client size.
    const host::Surface& back_buffer() const { return back_buffer_; }
    bool flicker() const { return flicker_; }
    // A drop-down form that closes when it loses the pointer capture.
    void set_combo(bool combo) { combo_ = combo; }
    bool combo() const { return combo_; }

private:
    bool handle(std::uint32_t message, host::WParam wparam, host::LParam lparam,
                host::LResult& result);
    void on_size(host::Size size);
    void on_activate(bool active);
    void on_paint();
    void on_close();
    void on_copy_data(host::LParam lparam, host::LResult& result);
    void on_external_text();
    void post_form_key(host::WParam vk);
    void on_form_key(host::WParam wparam, host::LParam lparam);
    bool on_command(host::WParam wparam, host::LParam lparam, host::LResult& result);
    void on_button_down(int button, host::Point point, bool double_click);
    void on_button_up(int button, host::Point point);
    void on_capture_changed(host::LParam new_owner);
    bool hold_wanted(host::Point point) const;
    void on_wheel(int delta, host::Point point);

    Form& form_;
    host::Hwnd hwnd_ = host::kNoWindow;
    bool smartphone_;
    bool flicker_;
    bool combo_ = false;
    std::unique_ptr<MenuManager> menu_manager_;
    std::deque<std::u16string> external_texts_;
    bool pressed_[3] = {false, false, false};  // left, middle, context
    host::Point last_point_;
    int wheel_turn_ = 0;  // a fine wheel's turn short of a whole notch
    host::Surface back_buffer_;
    host::Rect dirty_;
};

}  // namespace skinner
