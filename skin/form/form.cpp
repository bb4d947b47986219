/*
 * Runs skin-driven top-level forms. Each Form is a Container over its own window, is kept in a
 * process-wide list of live forms, and listens to its properties. Construction reads the form's
 * properties, places the window and creates the automatic controls; reload repeats those steps
 * after the container reloads. do_modal makes the form the current one and runs a message loop
 * until an end is requested or a quit arrives. It then gives the previous form back its menu,
 * focus and full-screen state. Enter and Esc press the first visible, enabled entry of the default
 * and cancel button lists.
 */
#include "skin/form/form.h"

#include <algorithm>
#include <string>

#include "host/core/text.h"
#include "host/core/tick_count.h"
#include "host/display/keyboard.h"
#include "host/shell/chrome.h"
#include "host/shell/message_box.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/services/log.h"
#include "platform/services/shell_services.h"
#include "skin/form/control.h"
#include "skin/form/form_button.h"
#include "skin/form/form_impl.h"
#include "skin/form/menu_manager.h"
#include "skin/form/window_placement.h"
#include "skin/properties/device_class.h"
#include "skin/properties/work_area.h"

using platform::shell_sip_info;

namespace skinner {
namespace {

// Holds every constructed form until its destructor removes it. Loops that may close or message
// forms iterate over a copy.
std::vector<Form*> live;
// The form whose do_modal runs innermost; set_modal keeps this and the shell's modal window in
// step.
Form* modal_form = nullptr;
// Shared by all forms, so an id names one timer across the process; it only grows.
std::uint32_t last_timer_id = 0;  // ids start at 1: 0 means "no timer"

std::u16string& instance() {
    static std::u16string name = u"Tunelathe";
    return name;
}

// Seconds since the process started, for the start-up lines of the log.
const std::uint64_t process_start_ms = host::monotonic_ms();
// 1500 ms after start this gives "1.500000".
std::string elapsed_seconds() {
    return std::to_string(static_cast<double>(host::monotonic_ms() - process_start_ms) / 1000.0);
}

// The work area on the screen (the shell's, for the modal form); on a Pocket
// PC with the input panel up, the desktop the panel leaves visible.
host::Rect work_area() {
    // The input panel's visible desktop replaces the skin's area only on a Pocket PC outside
    // global full screen, while the panel is up and reports a non-empty area.
    host::Rect area = skin_work_area(host::screen_size());
    platform::SipInfo sip;
    if (!is_smartphone() && !global_fullscreen() && shell_sip_info(sip) && sip.up &&
        !sip.visible_desktop.empty())
        area = sip.visible_desktop;
    return area;
}

// The form in do_modal, and the shell told which window that is.
void set_modal(Form* form) {
    modal_form = form;
    set_modal_window(form != nullptr ? form->window() : host::kNoWindow);
}

}  // namespace

Form::Form(Form* owner, Properties& properties, std::u16string name, EventSink* listener)
    : Container(*this, &properties, std::move(name), listener),
      owner_(owner),
      properties_(properties) {
    // impl_ comes first: until it exists, window() returns no window, and place_window and
    // invalidate_all need the real one.
    impl_ = std::make_unique<FormImpl>(*this);
    live.push_back(this);
    // The destructor removes this listener before anything else is torn down.
    properties_.add_listener(this);
    read_form_properties();
    place_window();
    invalidate_all();
    create_auto_controls();
}

Form::~Form() {
    properties_.remove_listener(this);
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (modal_form == this) set_modal(nullptr);
    // The picture and all three button lists are dropped before the auto controls are destroyed,
    // so no list still points at a destroyed button.
    background_ = Picture();
    default_buttons_.clear();
    cancel_buttons_.clear();
    ok_buttons_.clear();
    // Controls are destroyed while impl_ lives, so window() still returns the form's window during
    // their teardown.
    destroy_auto_controls();
    impl_.reset();
}

const std::vector<Form*>& Form::live_forms() {
    return live;
}

Form* Form::current() {
    return modal_form;
}

void Form::set_instance_name(std::u16string name) {
    instance() = std::move(name);
}

const std::u16string& Form::instance_name() {
    return instance();
}

host::Hwnd Form::window() const {
    return impl_ ? impl_->hwnd() : host::kNoWindow;
}

MenuManager* Form::menu_manager() const {
    return impl_ ? impl_->menu_manager() : nullptr;
}

void Form::read_form_properties() {
    background_ = properties_.form_picture(name(), u"Background", Picture());
    // StartPosition is the fallback for both axes: with StartPosition 2 and only StartPositionY 1,
    // x gets 2 and y gets 1.
    const std::int32_t start = properties_.form_integer(name(), u"StartPosition", 0);
    start_x_ = properties_.form_integer(name(), u"StartPositionX", start);
    start_y_ = properties_.form_integer(name(), u"StartPositionY", start);
    // The current flag is the default, so a skin without "Fullscreen" keeps what the program set.
    full_screen_ = properties_.form_integer(name(), u"Fullscreen", full_screen_ ? 1 : 0) != 0;
}

void Form::reload() {
    Container::reload();
    read_form_properties();
    place_window();
    invalidate_all();
    if (menu_main_ && menu_manager()) {
        menu_manager()->invalidate();
        menu_main_->invalidate();
    }
    // Lays the controls out again at the form's origin and size, after the new properties were
    // read.
    layout(origin(), size());
}

bool Form::on_keydown(platform::KeyCode key) {
    // Esc and Enter reach the button lists only when no control consumed the key, and even then
    // the key is reported as not consumed.
    if (Container::on_keydown(key)) return true;
    if (key == platform::key_esc) press_first(cancel_buttons_, true);
    if (key == platform::key_enter) press_first(default_buttons_, true);
    return false;
}

bool Form::on_keyup(platform::KeyCode key) {
    if (Container::on_keyup(key)) return true;
    if (key == platform::key_esc) press_first(cancel_buttons_, false);
    // Releasing Enter releases the first live default button and the first live cancel button;
    // releasing Esc releases only the cancel one.
    if (key == platform::key_enter) {
        press_first(default_buttons_, false);
        press_first(cancel_buttons_, false);
    }
    return false;
}

FormButton* Form::first_live(const std::vector<FormButton*>& list) {
    // Registration order decides: the first button that is both visible and enabled wins.
    for (FormButton* b : list) {
        const Control& c = b->button_control();
        if (c.is_visible() && c.is_enabled()) {
            platform::get_log() << "Button found!!!\n";
            return b;
        }
    }
    return nullptr;
}

void Form::press_first(std::vector<FormButton*>& list, bool press) {
    FormButton* b = first_live(list);
    if (!b) return;
    if (press)
        b->key_press();
    else
        b->key_release();
}

void Form::place_window() {
    const host::Hwnd hwnd = window();
    const host::Size minimum = minimum_size();
    const host::Size current = size();
    const host::Rect frame = host::get_window_rect(hwnd);
    // A start position of 6 on either axis, or a size of 0×0, leaves the window where and as it
    // is.
    if (start_x_ == 6 || start_y_ == 6) return;
    if (current.width == 0 && current.height == 0) return;
    // The window is never smaller than the minimum: a current 200×100 with a minimum of 240×80
    // asks for 240×100.
    const host::Size wanted = {std::max(current.width, minimum.width),
                               std::max(current.height, minimum.height)};
    const host::Rect work = work_area();
    // An owned form is placed against its owner's window, any other against the work area.
    const host::Rect reference = owner_ ? host::get_window_rect(owner_->window()) : work;
    const host::Point skin_position = properties_.form_point(name(), u"Position", {0, 0});
    const Span x = place_axis({start_x_,
                               {frame.x, wanted.width},
                               minimum.width,
                               skin_position.x,
                               {work.x, work.width},
                               {reference.x, reference.width}});
    const Span y = place_axis({start_y_,
                               {frame.y, wanted.height},
                               minimum.height,
                               skin_position.y,
                               {work.y, work.height},
                               {reference.y, reference.height}});
    // Only the modal form sets the shell bars here, and it follows the global full-screen state
    // rather than its own flag.
    if (modal_form == this) {
        const bool hide = global_fullscreen();
        platform::shell_full_screen(
            hwnd, hide ? platform::SHFS_HIDETASKBAR | platform::SHFS_HIDESIPBUTTON
                       : platform::SHFS_SHOWTASKBAR | platform::SHFS_SHOWSIPBUTTON);
    }
    host::move_window(hwnd, {x.position, y.position, x.length, y.length});
}

void Form::on_external_text(const std::u16string&) {
    host::set_foreground_window(window());
}

void Form::on_picture_failed_to_load(const Picture& picture) {
    // Only a form without an owner shows the box, and the details are filled only when the picture
    // has a bitmap. An owned form passes the failure up its owner chain after closing the modal
    // forms.
    if (!owner_) {
        std::u16string text;
        if (picture.has_bitmap())
            text = u"name=" + picture.name() + u"\nscale=" +
                   host::utf8_to_utf16(std::to_string(picture.scale())) + u"\nbase_path=" +
                   properties_.skin_path();
        host::message_box(window(), text,
                          properties_.translate(u"on_picture_failed_to_load", u"Out of memory"),
                          host::MB_OK);
    }
    // Asks every form in a modal loop to close; the list is copied because closing can change it.
    const std::vector<Form*> all = live;
    for (Form* f : all)
        if (f->in_modal_) f->close();
    if (owner_) owner_->on_picture_failed_to_load(picture);
}

void Form::work_area_changed(bool was_full_screen) {
    // Nothing is sent unless the global full-screen state really changed; every live form is then
    // told to lay out again.
    if (global_fullscreen() == was_full_screen) return;
    // Every form lays out again for the new work area.
    const std::vector<Form*> all = live;
    for (Form* f : all) host::send_message(f->window(), host::WM_SETTINGCHANGE, 0xE0, 0);
}

void Form::show_full_screen() {
    // The shell is called only when the window's state differs from the flag.
    if (host::is_full_screen(window()) == full_screen_) return;
    platform::shell_full_screen(
        window(), full_screen_ ? platform::SHFS_HIDETASKBAR | platform::SHFS_HIDESIPBUTTON
                               : platform::SHFS_SHOWTASKBAR | platform::SHFS_SHOWSIPBUTTON);
}

void Form::set_full_screen(bool full_screen) {
    full_screen_ = full_screen;
    // A form that is not the modal one only stores the flag; do_modal applies it when the form is
    // shown.
    if (modal_form != this) return;
    const bool was = global_fullscreen();
    show_full_screen();
    work_area_changed(was);
}

void Form::do_modal() {
    // previous is restored afterwards, so nested modal forms unwind like a stack.
    Form* const previous = modal_form;
    const bool was = global_fullscreen();
    set_modal(this);
    in_modal_ = true;
    end_requested_ = false;
    platform::get_log() << "Form::do_modal " << name() << "\n";
    platform::get_log() << elapsed_seconds() << " Form::do_modal: 1\n";
    platform::get_log() << elapsed_seconds() << " Form::do_modal: 2\n";
    show_full_screen();
    work_area_changed(was);
    host::show_window(window(), true);
    host::set_foreground_window(window());
    activate(true);
    platform::get_log() << elapsed_seconds() << " Form::do_modal: 3\n";
    // Tells the loop whether another modal loop runs outside, so a quit can be posted again for
    // it.
    run_modal_loop(previous != nullptr);
    activate(false);
    in_modal_ = false;
    const bool ended = global_fullscreen();
    set_modal(previous);
    // The shell's bars come back with the form that hid them.
    if (full_screen_)
        platform::shell_full_screen(window(),
                                    platform::SHFS_SHOWTASKBAR | platform::SHFS_SHOWSIPBUTTON);
    if (!previous) {
        work_area_changed(ended);
        return;
    }
    // The outer form gets its menu rebuilt, its focused control repainted and its own full-screen
    // setting back.
    if (MenuManager* menus = previous->menu_manager(); menus && previous->menu_main_) {
        menus->invalidate();
        menus->rebuild(*previous);
    }
    if (Control* focused = previous->focused()) focused->invalidate();
    previous->show_full_screen();
    work_area_changed(ended);
}

void Form::run_modal_loop(bool nested) {
    // A dialog keeps the user on itself: every other enabled form waits.
    std::vector<host::Hwnd> disabled;
    // Only an owned form disables the others, skipping combo forms and windows already disabled.
    // Afterwards it enables again only the windows it disabled that still exist.
    if (owner_) {
        for (Form* f : live) {
            if (f == this || f->impl_->combo() || !host::is_enabled(f->window())) continue;
            host::enable_window(f->window(), false);
            disabled.push_back(f->window());
        }
    }
    if (menu_main_ && menu_manager()) menu_manager()->set_visible(*this, true);
    host::Message m;
    while (!end_requested_) {
        // get_message fails on a quit, whose exit code is in wparam.
        if (!host::get_message(m)) {
            // A quit ends every loop: the outer ones see it again.
            if (nested) host::post_quit_message(static_cast<int>(m.wparam));
            break;
        }
        host::translate_message(m);
        host::dispatch_message(m);
    }
    for (host::Hwnd h : disabled)
        if (host::is_window(h)) host::enable_window(h, true);
    // The owner comes to the front once the dialog's loop ends.
    if (owner_) host::set_foreground_window(owner_->window());
}

void Form::close() {
    // A combo form ends by releasing the pointer capture instead of closing its window.
    if (impl_->combo()) {
        host::release_capture();
        return;
    }
    platform::get_log() << "Form WM_CLOSE sent\n";
    // The close is posted, so the message loop handles it after the caller returns.
    host::post_message(window(), host::WM_CLOSE, 0, 0);
}

void Form::invalidate(host::Point origin, host::Size size) {
    impl_->invalidate({origin, size});
}

void Form::invalidate_all() {
    impl_->invalidate(host::get_client_rect(window()));
}

std::uint32_t Form::set_timer(double seconds) {
    // Every call takes a new id even when setting the timer fails; the failure then returns 0.
    const std::uint32_t id = ++last_timer_id;
    const double ms = seconds * 1000.0;
    // The period is clamped to 1..4000000000 ms: 0.0004 s gives 1 ms, and 2.5 s gives 2500 ms.
    const std::uint32_t period = ms < 1.0   ? 1u
                                 : ms > 4e9 ? 4000000000u
                                            : static_cast<std::uint32_t>(ms);
    return host::set_timer(window(), id, period) != 0 ? id : 0;
}

void Form::kill_timer(std::uint32_t id) {
    if (id != 0) host::kill_timer(window(), id);
}

void Form::register_menu_main(Control* control) {
    // A form has at most one menu main, and a second registration is fatal. Each change marks the
    // menu manager invalid.
    if (menu_main_)
        platform::report_fatal_error(u"Form::register_menu_main", u"Menu main is already exists");
    menu_main_ = control;
    if (menu_manager()) menu_manager()->invalidate();
}

void Form::unregister_menu_main(Control* control) {
    // Only the registered control may unregister; any other is fatal.
    if (control != menu_main_)
        platform::report_fatal_error(u"Form::unregister_menu_main", u"Menus do not match");
    menu_main_ = nullptr;
    if (menu_manager()) menu_manager()->invalidate();
}

void Form::register_button_ok(FormButton* button) {
    ok_buttons_.push_back(button);
    platform::get_log() << "FormImpl::register_button_ok size="
                        << std::to_string(ok_buttons_.size()) << "\n";
    // The shell's Done button is shown while at least one OK button is registered.
    platform::shell_done_button(window(),
                                ok_buttons_.empty() ? platform::SHDB_HIDE : platform::SHDB_SHOW);
}

void Form::unregister_button_ok(FormButton* button) {
    ok_buttons_.erase(std::remove(ok_buttons_.begin(), ok_buttons_.end(), button),
                      ok_buttons_.end());
    platform::get_log() << "FormImpl::register_button_ok size="
                        << std::to_string(ok_buttons_.size()) << "\n";
    // Removing the last OK button hides the Done button again.
    platform::shell_done_button(window(),
                                ok_buttons_.empty() ? platform::SHDB_HIDE : platform::SHDB_SHOW);
}

void Form::add_default_button(FormButton* button) {
    default_buttons_.push_back(button);
}

void Form::add_cancel_button(FormButton* button) {
    cancel_buttons_.push_back(button);
}

void Form::remove_button(FormButton* button) {
    // Every occurrence is removed from all three lists, whichever way the button was registered.
    for (auto* list : {&default_buttons_, &cancel_buttons_, &ok_buttons_})
        list->erase(std::remove(list->begin(), list->end(), button), list->end());
}

}  // namespace skinner
