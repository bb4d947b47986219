/*
 * Puts a native edit window over an edit box as a child of the form window and keeps the two in
 * step. The constructor creates the window and then hooks it and the form window; the destructor
 * unhooks both before destroying the window. The setters pass straight on to the native window as
 * messages. On a Smartphone the own hook follows focus changes, keeps the container's focused
 * control on this box and forwards key presses to the form. The form hook catches this box's
 * change notices and copies the native text into the control.
 */
#include "skin/edit/control_edit_native_impl.h"

#include "host/edit/edit_window.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/services/log.h"
#include "platform/services/shell_services.h"
#include "skin/edit/control_edit.h"
#include "skin/form/container.h"
#include "skin/form/form.h"
#include "skin/form/key_map.h"
#include "skin/form/owning_form.h"

namespace skinner {

namespace {

constexpr uint32_t kNativeStyle = 0x40810080u;  // child, border, tab stop, auto h-scroll

uint32_t number(host::Hwnd h) {
    return static_cast<uint32_t>(h);
}

}  // namespace

// Passing false marks the backend as not self-drawn, so the control paints only its background.
// The starting rect holds until move places the window over the control.
ControlEditNativeImpl::ControlEditNativeImpl(ControlEdit& control)
    : EditBackend(false), control_(control), form_window_(control.form().window()) {
    host::register_edit_class();
    host::WindowCreate c;
    c.class_name = host::kEditClassName;
    c.style = kNativeStyle;
    c.rect = {0, 0, 100, 30};
    c.parent = form_window_;
    window_ = host::create_window(c);
    platform::install_hook(&own_hook_, window_);
    platform::install_hook(&form_hook_, form_window_);
    platform::get_log() << "ControlEditNativeImpl::ControlEditNativeImpl hwnd=" << number(window_)
                        << " form_hwnd=" << number(form_window_) << "\n";
}

// The hooks go first, so no hooked message reaches this object while its window is being
// destroyed.
ControlEditNativeImpl::~ControlEditNativeImpl() {
    platform::remove_hook(&own_hook_);
    platform::remove_hook(&form_hook_);
    host::destroy_window(window_);
}

void ControlEditNativeImpl::set_input_mode(const std::u16string& mode) {
    // Only a Smartphone gets an input mode, and any mode other than the two named is ignored.
    if (!platform::shell_is_smartphone()) return;
    if (mode == u"TextDefault")
        host::send_message(window_, host::EM_SETINPUTMODE, 0, host::kInputModeText);
    else if (mode == u"Numbers")
        host::send_message(window_, host::EM_SETINPUTMODE, 0, host::kInputModeNumbers);
}

void ControlEditNativeImpl::set_text(const std::u16string& text) {
    // The change notice this causes finds the control's text already equal in on_change and stops
    // there, so nothing echoes back.
    host::send_message(window_, host::WM_SETTEXT, 0, reinterpret_cast<host::LParam>(text.c_str()));
}

// The native window always takes the focus, so this reports true.
bool ControlEditNativeImpl::take_focus() {
    host::set_focus(window_);
    return true;
}

void ControlEditNativeImpl::set_selection(int anchor, int caret) {
    host::send_message(window_, host::EM_SETSEL, static_cast<host::WParam>(anchor), caret);
}

void ControlEditNativeImpl::set_read_only(bool read_only) {
    host::send_message(window_, host::EM_SETREADONLY, read_only ? 1 : 0, 0);
}

void ControlEditNativeImpl::show(bool visible) {
    host::show_window(window_, visible);
}

void ControlEditNativeImpl::focus_gained() {
    host::set_focus(window_);
    // Gaining focus selects the whole native text (0 to -1).
    host::send_message(window_, host::EM_SETSEL, 0, -1);
}

void ControlEditNativeImpl::focus_lost() {
    platform::get_log() << "FormImpl::set_focus_if_activated\n";
    // Focus returns to the form window only while the native box still holds it, so focus already
    // moved elsewhere is left alone.
    if (host::get_focus() == window_) host::set_focus(form_window_);
}

void ControlEditNativeImpl::move(host::Point position, host::Size size) {
    host::move_window(window_, {position, size});
}

// Ours means the form window itself or any direct child of it, such as another native box on the
// same form.
bool ControlEditNativeImpl::ours(host::Hwnd other) const {
    return other == form_window_ || host::get_parent(other) == form_window_;
}

void ControlEditNativeImpl::on_set_focus(host::Hwnd previous) {
    platform::get_log() << "ControlEditNativeImpl::WM_SETFOCUS hwnd=" << number(window_)
                        << " old_hwnd=" << number(previous)
                        << " par=" << number(host::get_parent(previous)) << "\n";
    // Focus arriving from outside this form activates the form before the container's focus is
    // moved onto this control.
    if (ours(previous)) {
        platform::get_log() << "ControlEditNativeImpl::WM_SETFOCUS from us\n";
    } else {
        platform::get_log() << "ControlEditNativeImpl::WM_SETFOCUS from another app\n";
        if (Form* form = control_.form().as_form()) form->on_activated();
    }
    if (!control_.container().has_focus(&control_)) control_.container().set_focus(&control_);
}

void ControlEditNativeImpl::on_kill_focus(host::Hwnd next) {
    platform::get_log() << "ControlEditNativeImpl::WM_KILLFOCUS hwnd=" << number(window_)
                        << " new_hwnd=" << number(next) << " par=" << number(host::get_parent(next))
                        << "\n";
    platform::get_log() << (ours(next) ? "ControlEditNativeImpl::WM_KILLFOCUS to us\n"
                                       : "ControlEditNativeImpl::WM_KILLFOCUS to another app\n");
}

void ControlEditNativeImpl::on_change() {
    const std::u16string text = host::get_window_text(window_);
    // Unchanged text, including the echo of set_text, raises nothing.
    if (text == control_.text()) return;
    control_.take_native_text(text);
    platform::get_log() << "ControlEditNativeImpl::on_en_change text=" << text << "\n";
}

host::LResult ControlEditNativeImpl::OwnHook::window_proc(uint32_t message, host::WParam wparam,
                                                          host::LParam, bool&) {
    // Off a Smartphone every message passes untouched. For the focus messages wparam carries the
    // other window's handle; for key messages it is the virtual key.
    if (!platform::shell_is_smartphone()) return 0;
    const host::Hwnd other = static_cast<host::Hwnd>(static_cast<uint32_t>(wparam));
    Form* form = impl_.control_.form().as_form();
    switch (message) {
        case host::WM_SETFOCUS:
            impl_.on_set_focus(other);
            break;
        case host::WM_KILLFOCUS:
            impl_.on_kill_focus(other);
            break;
        case host::WM_KEYDOWN:
            if (form) form->on_keydown(key_from_virtual(wparam));
            break;
        case host::WM_KEYUP:
            if (form) form->on_keyup(key_from_virtual(wparam));
            break;
        default:
            break;
    }
    return 0;  // watched only: the native box handles it as usual
}

host::LResult ControlEditNativeImpl::FormHook::window_proc(uint32_t message, host::WParam wparam,
                                                           host::LParam lparam, bool&) {
    // The notice code sits in the high word of wparam and lparam names the sender; other native
    // boxes on the same form also notify it, so only this window's notices count.
    if (message == host::WM_COMMAND && (wparam >> 16) == host::EN_CHANGE &&
        static_cast<uint32_t>(lparam) == number(impl_.window_))
        impl_.on_change();
    return 0;
}

}  // namespace skinner
