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
#include "skin/properties/device_class.h"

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

enum Button { kLeft = 0, kMiddle = 1, kContext = 2 };

host::Point pointer_point(LParam lparam) {
    return {host::low_word(lparam), host::high_word(lparam)};
}

bool read_flicker() {
    std::uint32_t value = 0;
    return registry_read_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Flicker", value) &&
           value != 0;
}

MenuLayout menu_layout(bool smartphone) {
    if (smartphone) return MenuLayout::smartphone;
    return shell_system_version() >= 5 ? MenuLayout::pocket : MenuLayout::pocket_older;
}

std::u16string hwnd_text(host::Hwnd h) {
    return host::utf8_to_utf16(std::to_string(static_cast<std::uint32_t>(h)));
}

}  // namespace

FormImpl::FormImpl(Form& form)
    : form_(form), smartphone_(is_smartphone()), flicker_(read_flicker()) {
    const std::u16string class_name = u"SkinnerClass_" + Form::instance_name();
    if (!host::class_exists(class_name))
        host::register_class({class_name, host::CS_HREDRAW | host::CS_VREDRAW | host::CS_DBLCLKS,
                              &host::def_window_proc});
    menu_manager_ = make_menu_manager(menu_layout(smartphone_));
    host::WindowCreate create;
    create.class_name = class_name;
    create.title = Form::instance_name();
    create.style = (form.owner() ? host::WS_POPUP : host::WS_CAPTION) | host::WS_CLIPCHILDREN |
                   host::WS_VISIBLE;
    create.rect = {host::CW_USEDEFAULT, host::CW_USEDEFAULT, host::CW_USEDEFAULT,
                   host::CW_USEDEFAULT};
    hwnd_ = host::create_window(create);
    if (!host::is_null(hwnd_)) install_hook(this, hwnd_);
}

FormImpl::~FormImpl() {
    menu_manager_.reset();
    remove_hook(this);
    if (!host::is_null(hwnd_)) host::destroy_window(hwnd_);
}

void FormImpl::invalidate(const host::Rect& r) {
    if (r.empty()) return;
    dirty_ = dirty_.unite(r);
    host::invalidate_rect(hwnd_, &r);
}

LResult FormImpl::window_proc(std::uint32_t message, WParam wparam, LParam lparam,
                              bool& not_handled) {
    LResult result = 0;
    if (!handle(message, wparam, lparam, result)) return 0;
    not_handled = false;
    if (form_.menu_main() && menu_manager_) menu_manager_->rebuild(form_);
    return result;
}

bool FormImpl::handle(std::uint32_t message, WParam wparam, LParam lparam, LResult& result) {
    switch (message) {
        case host::WM_SIZE:
            if (wparam == kSizeMinimized) return false;
            on_size({host::low_word(lparam) & 0xFFFF, host::high_word(lparam) & 0xFFFF});
            return true;
        case host::WM_ACTIVATE:
            on_activate((wparam & 0xFFFF) != 0);
            return true;
        case host::WM_SETFOCUS:
            if (smartphone_) {
                const host::Hwnd old = static_cast<host::Hwnd>(wparam);
                get_log() << "WM_SETFOCUS hwnd=" << hwnd_text(hwnd_)
                          << " old_hwnd=" << hwnd_text(old)
                          << " par=" << hwnd_text(host::get_parent(old)) << "\n";
                get_log() << (host::window_thread(old) == host::current_thread_id()
                                  ? "WM_SETFOCUS from us\n"
                                  : "WM_SETFOCUS from another app\n");
            }
            return true;
        case host::WM_KILLFOCUS:
            if (smartphone_) {
                const host::Hwnd next = static_cast<host::Hwnd>(wparam);
                get_log() << "WM_KILLFOCUS hwnd=" << hwnd_text(hwnd_)
                          << " new_hwnd=" << hwnd_text(next)
                          << " par=" << hwnd_text(host::get_parent(next)) << "\n";
                get_log() << (host::window_thread(next) == host::current_thread_id()
                                  ? "WM_KILLFOCUS to us\n"
                                  : "WM_KILLFOCUS to another app\n");
            }
            return false;
        case host::WM_PAINT:
            on_paint();
            return true;
        case host::WM_CLOSE:
            on_close();
            return true;
        case host::WM_ERASEBKGND:
            result = 1;
            return true;
        case host::WM_SETTINGCHANGE:
            if (wparam == kWorkAreaChanged || wparam == kWorkAreaChangedToo) {
                form_.execute_command(kScreenResolutionCommand);
                form_.place_window();
                return true;
            }
            if (wparam == kInputPanelChanged) {
                form_.place_window();
                return true;
            }
            return false;
        case host::WM_COPYDATA:
            on_copy_data(lparam, result);
            return true;
        case WM_EXTERNAL_TEXT:
            on_external_text();
            return true;
        case host::WM_KEYDOWN:
        case host::WM_SYSKEYDOWN:
            if (smartphone_)
                form_.on_keydown(key_from_virtual(wparam));
            else
                post_form_key(wparam);
            return true;
        case host::WM_KEYUP:
        case host::WM_SYSKEYUP:
            form_.on_keyup(key_from_virtual(wparam));
            return true;
        case host::WM_CHAR:
            if (!smartphone_) {
                // A character that came without its key travels on its own.
                host::post_message(hwnd_, WM_FORM_KEY, wparam, wparam >= 32 ? wparam : 0);
            } else if (wparam >= 32) {
                form_.on_char(std::u16string(1, static_cast<char16_t>(wparam)));
            }
            return true;
        case WM_FORM_KEY:
            on_form_key(wparam, lparam);
            return true;
        case WM_END_MODAL:
            form_.end_requested_ = true;
            return true;
        case host::WM_COMMAND:
            return on_command(wparam, lparam, result);
        case host::WM_INITMENUPOPUP:
            if (!menu_manager_) return false;
            result = menu_manager_->on_init_menu_popup(form_, wparam, lparam);
            return true;
        case WM_HOTKEY:
            if (!menu_manager_) return false;
            result = menu_manager_->on_hotkey(form_, wparam, lparam);
            return true;
        case host::WM_TIMER:
            form_.on_timer(static_cast<std::uint32_t>(wparam));
            return true;
        case host::WM_MOUSEMOVE:
            last_point_ = pointer_point(lparam);
            form_.on_pointer_move(last_point_);
            return true;
        case host::WM_LBUTTONDOWN:
        case host::WM_LBUTTONDBLCLK: {
            const host::Point p = pointer_point(lparam);
            const bool double_click = message == host::WM_LBUTTONDBLCLK;
            if (!double_click && hold_wanted(p) && shell_recognize_hold(hwnd_, p)) {
                on_button_down(kContext, p, false);
                on_button_up(kContext, p);
            } else {
                on_button_down(kLeft, p, double_click);
            }
            return true;
        }
        case host::WM_LBUTTONUP:
            on_button_up(kLeft, pointer_point(lparam));
            return true;
        // The desktop's right button is the stylus held down: a context press.
        case host::WM_RBUTTONDOWN:
            on_button_down(kContext, pointer_point(lparam), false);
            return true;
        case host::WM_RBUTTONUP:
            on_button_up(kContext, pointer_point(lparam));
            return true;
        case host::WM_CAPTURECHANGED:
            on_capture_changed(lparam);
            return true;
        case host::WM_MOUSEWHEEL:
            on_wheel(host::high_word(static_cast<LParam>(wparam)), pointer_point(lparam));
            return true;
        default:
            return false;
    }
}

void FormImpl::on_size(host::Size size) {
    back_buffer_ = host::Surface();
    form_.layout({0, 0}, size);
    form_.invalidate_all();
}

void FormImpl::on_activate(bool active) {
    if (active) {
        form_.on_activated();
        if (smartphone_) return;
        form_.activate(true);
        form_.place_window();
        if (menu_manager_) menu_manager_->set_visible(form_, !host::is_null(hwnd_));
    } else {
        form_.on_deactivated();
        if (!smartphone_) form_.activate(false);
    }
}

void FormImpl::on_paint() {
    host::PaintDC paint(hwnd_);
    const host::Size size = form_.size();
    const host::Rect client = host::get_client_rect(hwnd_);
    if (flicker_) {
        // No back buffer: straight onto the window, over the union of both areas.
        const host::Rect area = dirty_.unite(paint.rect()).intersect(client);
        host::DeviceContext& dc = paint.dc();
        dc.set_clip(area);
        form_.background().draw(dc, {0, 0}, size);
        form_.paint(dc, area.position(), area.size());
        dirty_ = {};
        return;
    }
    if (back_buffer_.size() != client.size()) {
        back_buffer_ = host::Surface(client.width, client.height, kBackBufferFill);
        dirty_ = client;
    }
    const host::Rect area = dirty_.intersect(client);
    if (!area.empty()) {
        host::DeviceContext dc(back_buffer_);
        dc.set_clip(area);
        form_.background().draw(dc, {0, 0}, size);
        form_.paint(dc, area.position(), area.size());
    }
    dirty_ = {};
    paint.dc().bit_blt(client, back_buffer_, {0, 0});
}

void FormImpl::on_close() {
    get_log() << std::to_string(host::get_tick_count()) << " WM_CLOSE received\n";
    if (combo_) {
        if (form_.owner()) host::set_focus(form_.owner()->window());
        host::post_message(hwnd_, WM_END_MODAL, 0, 0);
        return;
    }
    if (!form_.can_close()) return;
    host::post_message(hwnd_, WM_END_MODAL, 0, 0);
    if (form_.owner()) host::set_foreground_window(form_.owner()->window());
    host::show_window(hwnd_, false);
}

void FormImpl::on_copy_data(LParam lparam, LResult& result) {
    const auto text = copy_data_text(reinterpret_cast<const host::CopyData*>(lparam));
    if (!text) {
        get_log() << "FormImpl::window_proc WM_COPYDATA refused\n";
        result = 0;
        return;
    }
    external_texts_.push_back(*text);
    host::post_message(hwnd_, WM_EXTERNAL_TEXT, 0, 0);
    result = 1;
}

void FormImpl::on_external_text() {
    if (external_texts_.empty()) return;
    const std::u16string text = std::move(external_texts_.front());
    external_texts_.pop_front();
    form_.on_external_text(text);
}

// On a Pocket PC a key and the character it gives reach the form together:
// translate_message placed the character next in the queue, so it is taken
// out here and both travel as one WM_FORM_KEY. Done in the window rather than
// in do_modal's loop so that keys behave alike under every loop that
// dispatches them (message boxes, the tools' pump).
void FormImpl::post_form_key(WParam vk) {
    host::Message c;
    LParam ch = 0;
    if (host::peek_message(c, host::kNoWindow, 0, 0, host::PM_NOREMOVE) &&
        c.message == host::WM_CHAR && c.hwnd == hwnd_ &&
        host::peek_message(c, hwnd_, host::WM_CHAR, host::WM_CHAR, host::PM_REMOVE) &&
        c.wparam >= 32)
        ch = static_cast<LParam>(c.wparam);
    host::post_message(hwnd_, WM_FORM_KEY, vk, ch);
}

void FormImpl::on_form_key(WParam wparam, LParam lparam) {
    if (lparam != 0) {
        const std::u16string text(1, static_cast<char16_t>(lparam));
        if (form_.on_char(text)) return;
    }
    form_.on_keydown(key_from_virtual(wparam));
}

bool FormImpl::on_command(WParam wparam, LParam lparam, LResult& result) {
    if ((wparam & 0xFFFF) == static_cast<WParam>(host::IDOK)) {
        get_log() << "FormImpl::window_proc WM_COMMAND IDOK\n";
        for (FormButton* b : form_.ok_buttons_) {
            Control& c = b->button_control();
            if (!c.is_visible() || !c.is_enabled()) continue;
            get_log() << "Button found!!!\n";
            b->click();
            break;
        }
    }
    if (!menu_manager_) return (wparam & 0xFFFF) == static_cast<WParam>(host::IDOK);
    result = menu_manager_->on_command(form_, wparam, lparam);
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

void FormImpl::on_button_down(int button, host::Point point, bool double_click) {
    if (combo_ && !host::get_client_rect(hwnd_).contains(point)) {
        form_.close();
        return;
    }
    if (!pressed_[0] && !pressed_[1] && !pressed_[2] && !combo_) host::set_capture(hwnd_);
    last_point_ = {};
    pressed_[button] = true;
    switch (button) {
        case kLeft:
            form_.on_pointer_down(point, double_click);
            break;
        case kMiddle:
            form_.on_middle_down(point, double_click);
            break;
        default:
            form_.on_context_down(point, double_click);
            break;
    }
}

void FormImpl::on_button_up(int button, host::Point point) {
    last_point_ = point;
    const bool was_pressed = pressed_[button];
    // Cleared before the release is delivered: should the release open a
    // dialog that takes the capture, this button is no longer held.
    pressed_[button] = false;
    switch (button) {
        case kLeft:
            form_.on_pointer_up(point);
            break;
        case kMiddle:
            form_.on_middle_up(point);
            break;
        default:
            form_.on_context_up(point);
            break;
    }
    if (was_pressed && !pressed_[0] && !pressed_[1] && !pressed_[2] && host::get_capture() == hwnd_)
        host::release_capture();
}

void FormImpl::on_wheel(int delta, host::Point point) {
    // Whole notches become the controls' gesture, positive down the content
    // (the wheel turned towards the user); a finer wheel's rest waits for more.
    if ((wheel_turn_ > 0) != (delta > 0)) wheel_turn_ = 0;
    wheel_turn_ += delta;
    const int notches = wheel_turn_ / host::WHEEL_DELTA;
    if (notches == 0) return;
    wheel_turn_ -= notches * host::WHEEL_DELTA;
    form_.on_gesture(point, -notches);
}

void FormImpl::on_capture_changed(LParam new_owner) {
    get_log() << "WM_CAPTURECHANGED\n";
    // Whatever was held is let go without a click: the pointer went elsewhere.
    pressed_[0] = pressed_[1] = pressed_[2] = false;
    form_.cancel_pointer();
    if (combo_ && static_cast<host::Hwnd>(new_owner) != hwnd_) {
        get_log() << "ComboForm WM_CLOSE sent\n";
        form_.close();
    }
}

}  // namespace skinner
