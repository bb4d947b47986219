#include "skin/form/form_impl.h"

#include "host/core/text.h"
#include "host/core/tick_count.h"
#include "host/display/paint_dc.h"
#include "host/shell/message_box.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/services/log.h"
#include "platform/services/registry.h"
#include "platform/services/shell_services.h"
#include "skin/form/control.h"
#include "skin/form/copy_data_text.h"
#include "skin/form/form.h"
#include "skin/form/form_button.h"
#include "skin/form/key_map.h"

using platform::shell_recognize_hold;

namespace skinner {
namespace {

using host::LParam;
using host::LResult;
using host::WParam;

constexpr std::uint32_t WM_HOTKEY = 0x0312;
constexpr WParam kSizeMinimized = 1;
// The settings-changed numbers the form engine listens to.
constexpr WParam kWorkAreaChanged = 0x3002, kWorkAreaChangedToo = 0x2F, kInputPanelChanged = 0xE0;
// The back buffer's colour before anything is drawn (the classic 0x00FFFF00).
constexpr host::Pixel kBackBufferFill = host::from_colorref(0x00FFFF00);

host::Point pointer_point(LParam lparam) {
    return {host::low_word(lparam), host::high_word(lparam)};
}

bool read_flicker() {
    std::uint32_t value = 0;
    return platform::registry_read_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Flicker", value) &&
           value != 0;
}

std::u16string hwnd_text(host::Hwnd h) {
    return host::utf8_to_utf16(std::to_string(static_cast<std::uint32_t>(h)));
}

// The focus of a phone's form comes and goes with other programs: the log
// says which window it went to or came from, and whether that is ours.
void log_focus(host::Hwnd hwnd, bool gained, host::Hwnd other) {
    const bool ours = host::window_thread(other) == host::current_thread_id();
    const char* what = gained ? "WM_SETFOCUS" : "WM_KILLFOCUS";
    platform::get_log() << what << " hwnd=" << hwnd_text(hwnd)
                        << (gained ? " old_hwnd=" : " new_hwnd=") << hwnd_text(other)
                        << " par=" << hwnd_text(host::get_parent(other)) << "\n";
    platform::get_log() << what
                        << (gained ? (ours ? " from us\n" : " from another app\n")
                                   : (ours ? " to us\n" : " to another app\n"));
}

}  // namespace

FormImpl::FormImpl(Form& form) : form_(form), device_(device_policy()), flicker_(read_flicker()) {
    const std::u16string class_name = u"SkinnerClass_" + Form::instance_name();
    if (!host::class_exists(class_name))
        host::register_class({class_name, host::CS_HREDRAW | host::CS_VREDRAW | host::CS_DBLCLKS,
                              &host::def_window_proc});
    menu_manager_ = make_menu_manager(device_.menu_layout());
    host::WindowCreate create;
    create.class_name = class_name;
    create.title = Form::instance_name();
    create.style = (form.owner() ? host::WS_POPUP : host::WS_CAPTION) | host::WS_CLIPCHILDREN |
                   host::WS_VISIBLE;
    create.rect = {host::CW_USEDEFAULT, host::CW_USEDEFAULT, host::CW_USEDEFAULT,
                   host::CW_USEDEFAULT};
    hwnd_ = host::create_window(create);
    if (!host::is_null(hwnd_)) platform::install_hook(this, hwnd_);
}

FormImpl::~FormImpl() {
    menu_manager_.reset();
    platform::remove_hook(this);
    if (store_lent_) host::lend_window_store(hwnd_, nullptr);
    if (!host::is_null(hwnd_)) host::destroy_window(hwnd_);
}

void FormImpl::invalidate(const host::Rect& r) {
    if (!r.empty()) host::invalidate_rect(hwnd_, &r);
}

host::Rect FormImpl::dirty() const {
    host::Rect area;
    host::get_update_rect(hwnd_, area);
    return area;
}

LResult FormImpl::window_proc(std::uint32_t message, WParam wparam, LParam lparam,
                              bool& not_handled) {
    LResult result = 0;
    const Handler handler = route_of(device_, message);
    if (!handler || !(this->*handler)(Message{message, wparam, lparam, result})) return 0;
    not_handled = false;
    if (form_.menu_main() && menu_manager_) menu_manager_->rebuild(form_);
    return result;
}

// Every message the form takes, by device; a message without a route is left
// to the window's own procedure.
FormImpl::Handler FormImpl::route_of(const DevicePolicy& device, std::uint32_t message) {
    static const Route pocket[] = {
        {host::WM_ACTIVATE, &FormImpl::on_activate_pocket},
        {host::WM_SETFOCUS, &FormImpl::handled},
        {host::WM_KEYDOWN, &FormImpl::post_form_key},
        {host::WM_SYSKEYDOWN, &FormImpl::post_form_key},
        {host::WM_CHAR, &FormImpl::post_form_char},
    };
    static const Route phone[] = {
        {host::WM_ACTIVATE, &FormImpl::on_activate_phone},
        {host::WM_SETFOCUS, &FormImpl::on_focus_phone},
        {host::WM_KILLFOCUS, &FormImpl::on_focus_phone},
        {host::WM_KEYDOWN, &FormImpl::on_key_phone},
        {host::WM_SYSKEYDOWN, &FormImpl::on_key_phone},
        {host::WM_CHAR, &FormImpl::on_char_phone},
    };
    static const Route common[] = {
        {host::WM_SIZE, &FormImpl::on_size},
        {host::WM_PAINT, &FormImpl::on_paint},
        {host::WM_CLOSE, &FormImpl::on_close},
        {host::WM_ERASEBKGND, &FormImpl::on_erase_background},
        {host::WM_SETTINGCHANGE, &FormImpl::on_setting_change},
        {host::WM_COPYDATA, &FormImpl::on_copy_data},
        {WM_EXTERNAL_TEXT, &FormImpl::on_external_text},
        {host::WM_KEYUP, &FormImpl::on_key_up},
        {host::WM_SYSKEYUP, &FormImpl::on_key_up},
        {WM_FORM_KEY, &FormImpl::on_form_key},
        {WM_END_MODAL, &FormImpl::on_end_modal},
        {host::WM_COMMAND, &FormImpl::on_command},
        {host::WM_INITMENUPOPUP, &FormImpl::on_init_menu_popup},
        {WM_HOTKEY, &FormImpl::on_hotkey},
        {host::WM_TIMER, &FormImpl::on_timer},
        {host::WM_MOUSEMOVE, &FormImpl::on_mouse_move},
        {host::WM_LBUTTONDOWN, &FormImpl::on_left_down},
        {host::WM_LBUTTONDBLCLK, &FormImpl::on_left_down},
        {host::WM_LBUTTONUP, &FormImpl::on_left_up},
        {host::WM_RBUTTONDOWN, &FormImpl::on_right_down},
        {host::WM_RBUTTONUP, &FormImpl::on_right_up},
        {host::WM_CAPTURECHANGED, &FormImpl::on_capture_changed},
        {host::WM_MOUSEWHEEL, &FormImpl::on_wheel},
    };
    const auto find = [message](const auto& routes) -> Handler {
        for (const Route& r : routes)
            if (r.message == message) return r.handler;
        return nullptr;
    };
    if (const Handler own = device.smartphone ? find(phone) : find(pocket)) return own;
    return find(common);
}

bool FormImpl::on_size(const Message& m) {
    if (m.wparam == kSizeMinimized) return false;
    release_back_buffer();
    form_.layout({0, 0}, {host::low_word(m.lparam) & 0xFFFF, host::high_word(m.lparam) & 0xFFFF});
    form_.invalidate_all();
    return true;
}

bool FormImpl::on_activate_pocket(const Message& m) {
    if ((m.wparam & 0xFFFF) != 0) {
        form_.on_activated();
        form_.activate(true);
        form_.place_window();
        if (menu_manager_) menu_manager_->set_visible(form_, !host::is_null(hwnd_));
    } else {
        form_.on_deactivated();
        form_.activate(false);
    }
    return true;
}

// A phone's forms stay active whatever has the front.
bool FormImpl::on_activate_phone(const Message& m) {
    if ((m.wparam & 0xFFFF) != 0)
        form_.on_activated();
    else
        form_.on_deactivated();
    return true;
}

// Logged only; a lost focus is still the window's own business.
bool FormImpl::on_focus_phone(const Message& m) {
    const bool gained = m.id == host::WM_SETFOCUS;
    log_focus(hwnd_, gained, static_cast<host::Hwnd>(m.wparam));
    return gained;
}

bool FormImpl::on_erase_background(const Message& m) {
    m.result = 1;
    return true;
}

bool FormImpl::on_setting_change(const Message& m) {
    if (m.wparam == kWorkAreaChanged || m.wparam == kWorkAreaChangedToo) {
        form_.execute_command(kScreenResolutionCommand);
        form_.place_window();
        return true;
    }
    if (m.wparam == kInputPanelChanged) {
        form_.place_window();
        return true;
    }
    return false;
}

bool FormImpl::on_key_phone(const Message& m) {
    form_.on_keydown(key_from_virtual(m.wparam));
    return true;
}

bool FormImpl::on_char_phone(const Message& m) {
    if (m.wparam >= 32) form_.on_char(std::u16string(1, static_cast<char16_t>(m.wparam)));
    return true;
}

// A character that came without its key travels on its own.
bool FormImpl::post_form_char(const Message& m) {
    host::post_message(hwnd_, WM_FORM_KEY, m.wparam, m.wparam >= 32 ? m.wparam : 0);
    return true;
}

bool FormImpl::on_key_up(const Message& m) {
    form_.on_keyup(key_from_virtual(m.wparam));
    return true;
}

bool FormImpl::on_end_modal(const Message&) {
    form_.end_requested_ = true;
    return true;
}

bool FormImpl::on_init_menu_popup(const Message& m) {
    if (!menu_manager_) return false;
    m.result = menu_manager_->on_init_menu_popup(form_, m.wparam, m.lparam);
    return true;
}

bool FormImpl::on_hotkey(const Message& m) {
    if (!menu_manager_) return false;
    m.result = menu_manager_->on_hotkey(form_, m.wparam, m.lparam);
    return true;
}

bool FormImpl::on_timer(const Message& m) {
    form_.on_timer(static_cast<std::uint32_t>(m.wparam));
    return true;
}

bool FormImpl::on_mouse_move(const Message& m) {
    last_point_ = pointer_point(m.lparam);
    form_.on_pointer_move(last_point_);
    return true;
}

// A stylus hold on a control that asks for it is a context press.
bool FormImpl::on_left_down(const Message& m) {
    const host::Point p = pointer_point(m.lparam);
    const bool double_click = m.id == host::WM_LBUTTONDBLCLK;
    if (!double_click && hold_wanted(p) && shell_recognize_hold(hwnd_, p)) {
        on_button_down(pointer_context, p, false);
        on_button_up(pointer_context, p);
    } else {
        on_button_down(pointer_primary, p, double_click);
    }
    return true;
}

bool FormImpl::on_left_up(const Message& m) {
    on_button_up(pointer_primary, pointer_point(m.lparam));
    return true;
}

// The desktop's right button is the stylus held down: a context press.
bool FormImpl::on_right_down(const Message& m) {
    on_button_down(pointer_context, pointer_point(m.lparam), false);
    return true;
}

bool FormImpl::on_right_up(const Message& m) {
    on_button_up(pointer_context, pointer_point(m.lparam));
    return true;
}

void FormImpl::release_back_buffer() {
    if (store_lent_) host::lend_window_store(hwnd_, nullptr);  // before its pixels go
    store_lent_ = false;
    back_buffer_ = host::Surface();
}

bool FormImpl::on_paint(const Message&) {
    // The host's invalid area, read before begin_paint takes it: it is drawn
    // into the back buffer even when the window shows nothing now.
    host::Rect invalid;
    host::get_update_rect(hwnd_, invalid);
    const host::Size size = form_.size();
    const host::Rect client = host::get_client_rect(hwnd_);
    if (!flicker_ && back_buffer_.size() != client.size()) {
        release_back_buffer();
        back_buffer_ = host::Surface(client.width, client.height, kBackBufferFill);
        invalid = client;
        // The window's store is then the back buffer itself: the form's
        // pixels are held once, and the copy onto the window is left out.
        store_lent_ = host::lend_window_store(hwnd_, &back_buffer_);
    }
    host::PaintDc paint(hwnd_);
    if (flicker_) {
        // No back buffer: straight onto the window.
        const host::Rect area = invalid.unite(paint.rect()).intersect(client);
        host::DeviceContext& dc = paint.dc();
        dc.set_clip(area);
        form_.background().draw(dc, {0, 0}, size);
        form_.paint(dc, area.position(), area.size());
        return true;
    }
    const host::Rect area = invalid.intersect(client);
    if (!area.empty()) {
        host::DeviceContext dc(back_buffer_);
        dc.set_clip(area);
        form_.background().draw(dc, {0, 0}, size);
        form_.paint(dc, area.position(), area.size());
    }
    if (!store_lent_) paint.dc().bit_blt(client, back_buffer_, {0, 0});
    return true;
}

bool FormImpl::on_close(const Message&) {
    platform::get_log() << std::to_string(host::get_tick_count()) << " WM_CLOSE received\n";
    if (combo_) {
        if (form_.owner()) host::set_focus(form_.owner()->window());
        host::post_message(hwnd_, WM_END_MODAL, 0, 0);
        return true;
    }
    if (!form_.can_close()) return true;
    host::post_message(hwnd_, WM_END_MODAL, 0, 0);
    if (form_.owner()) host::set_foreground_window(form_.owner()->window());
    host::show_window(hwnd_, false);
    return true;
}

bool FormImpl::on_copy_data(const Message& m) {
    const auto text = copy_data_text(reinterpret_cast<const host::CopyData*>(m.lparam));
    if (!text) {
        platform::get_log() << "FormImpl::window_proc WM_COPYDATA refused\n";
        m.result = 0;
        return true;
    }
    external_texts_.push_back(*text);
    host::post_message(hwnd_, WM_EXTERNAL_TEXT, 0, 0);
    m.result = 1;
    return true;
}

bool FormImpl::on_external_text(const Message&) {
    if (external_texts_.empty()) return true;
    const std::u16string text = std::move(external_texts_.front());
    external_texts_.pop_front();
    form_.on_external_text(text);
    return true;
}

// On a Pocket PC a key and the character it gives reach the form together:
// translate_message placed the character next in the queue, so it is taken
// out here and both travel as one WM_FORM_KEY. Done in the window rather than
// in do_modal's loop so that keys behave alike under every loop that
// dispatches them (message boxes, the tools' pump).
bool FormImpl::post_form_key(const Message& m) {
    host::Message c;
    LParam ch = 0;
    if (host::peek_message(c, host::kNoWindow, 0, 0, host::PM_NOREMOVE) &&
        c.message == host::WM_CHAR && c.hwnd == hwnd_ &&
        host::peek_message(c, hwnd_, host::WM_CHAR, host::WM_CHAR, host::PM_REMOVE) &&
        c.wparam >= 32)
        ch = static_cast<LParam>(c.wparam);
    host::post_message(hwnd_, WM_FORM_KEY, m.wparam, ch);
    return true;
}

bool FormImpl::on_form_key(const Message& m) {
    if (m.lparam != 0) {
        const std::u16string text(1, static_cast<char16_t>(m.lparam));
        if (form_.on_char(text)) return true;
    }
    form_.on_keydown(key_from_virtual(m.wparam));
    return true;
}

bool FormImpl::on_command(const Message& m) {
    const bool ok = (m.wparam & 0xFFFF) == static_cast<WParam>(host::IDOK);
    if (ok) {
        platform::get_log() << "FormImpl::window_proc WM_COMMAND IDOK\n";
        if (FormButton* b = Form::first_live(form_.ok_buttons_)) b->click();
    }
    if (!menu_manager_) return ok;
    m.result = menu_manager_->on_command(form_, m.wparam, m.lparam);
    return true;
}

bool FormImpl::hold_wanted(host::Point point) const {
    const auto& controls = form_.controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (!(*it)->is_visible() || !(*it)->hit_test(point)) continue;
        return (*it)->is_enabled() && (*it)->gestures(point);
    }
    return false;
}

void FormImpl::on_button_down(PointerButton button, host::Point point, bool double_click) {
    if (combo_ && !host::get_client_rect(hwnd_).contains(point)) {
        form_.close();
        return;
    }
    if (!any_pressed() && !combo_) host::set_capture(hwnd_);
    last_point_ = {};
    pressed_[button] = true;
    if (button == pointer_primary)
        form_.on_pointer_down(point, double_click);
    else
        form_.on_context_down(point, double_click);
}

void FormImpl::on_button_up(PointerButton button, host::Point point) {
    last_point_ = point;
    const bool was_pressed = pressed_[button];
    // Cleared before the release is delivered: should the release open a
    // dialog that takes the capture, this button is no longer held.
    pressed_[button] = false;
    if (button == pointer_primary)
        form_.on_pointer_up(point);
    else
        form_.on_context_up(point);
    if (was_pressed && !any_pressed() && host::get_capture() == hwnd_) host::release_capture();
}

bool FormImpl::on_wheel(const Message& m) {
    // Whole notches become the controls' gesture, positive down the content
    // (the wheel turned towards the user); a finer wheel's rest waits for more.
    const int delta = host::high_word(static_cast<LParam>(m.wparam));
    if ((wheel_turn_ > 0) != (delta > 0)) wheel_turn_ = 0;
    wheel_turn_ += delta;
    const int notches = wheel_turn_ / host::WHEEL_DELTA;
    if (notches == 0) return true;
    wheel_turn_ -= notches * host::WHEEL_DELTA;
    form_.on_gesture(pointer_point(m.lparam), -notches);
    return true;
}

bool FormImpl::on_capture_changed(const Message& m) {
    platform::get_log() << "WM_CAPTURECHANGED\n";
    // Whatever was held is let go without a click: the pointer went elsewhere.
    pressed_[pointer_primary] = pressed_[pointer_context] = false;
    form_.cancel_pointer();
    if (combo_ && static_cast<host::Hwnd>(m.lparam) != hwnd_) {
        platform::get_log() << "ComboForm WM_CLOSE sent\n";
        form_.close();
    }
    return true;
}

}  // namespace skinner
