#pragma once
// The Smartphone backend of an edit box: a native edit window (class "edit")
// lying over the control in the form window does the editing, so the phone's
// own text entry works. Hooks on both windows copy the native text back after
// every change, keep the form's focused control in step with the native
// focus, and hand the native box's keys on to the form.
#include "host/window/message.h"
#include "platform/services/window_hook.h"
#include "skin/edit/edit_backend.h"

namespace skinner {

class ControlEdit;

class ControlEditNativeImpl : public EditBackend {
public:
    explicit ControlEditNativeImpl(ControlEdit& control);
    ~ControlEditNativeImpl() override;

    void set_input_mode(const std::u16string& mode) override;
    void set_text(const std::u16string& text) override;
    bool take_focus() override;
    void set_selection(int anchor, int caret) override;
    void set_read_only(bool read_only) override;
    void show(bool visible) override;
    void focus_gained() override;
    void focus_lost() override;
    void move(host::Point position, host::Size size) override;

    host::Hwnd window() const { return window_; }

private:
    // The native window's own messages: focus and keys.
    class OwnHook : public platform::WindowHook {
    public:
        explicit OwnHook(ControlEditNativeImpl& impl) : impl_(impl) {}
        host::LResult window_proc(uint32_t message, host::WParam wparam, host::LParam lparam,
                                  bool& not_handled) override;

    private:
        ControlEditNativeImpl& impl_;
    };
    // The form window's messages: the native box's change notice.
    class FormHook : public platform::WindowHook {
    public:
        explicit FormHook(ControlEditNativeImpl& impl) : impl_(impl) {}
        host::LResult window_proc(uint32_t message, host::WParam wparam, host::LParam lparam,
                                  bool& not_handled) override;

    private:
        ControlEditNativeImpl& impl_;
    };

    bool ours(host::Hwnd other) const;
    void on_set_focus(host::Hwnd previous);
    void on_kill_focus(host::Hwnd next);
    void on_change();

    ControlEdit& control_;
    host::Hwnd form_window_;
    host::Hwnd window_;
    OwnHook own_hook_{*this};
    FormHook form_hook_{*this};
};

}  // namespace skinner
