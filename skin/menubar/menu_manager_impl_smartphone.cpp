/*
 * Drives the Smartphone's standard menu bar. build creates it once, blanks the two soft keys and
 * has the bar pass the Back key on. rebuild captions both keys from the form's soft-key assembly.
 * on_command runs a key's command or opens its popup. on_hotkey turns Back into Esc and Backspace
 * for the form, and remembers an unhandled press so the shell can go back on release.
 */
#include "skin/menubar/menu_manager_impl_smartphone.h"

#include "host/menubar/menu_bar.h"
#include "host/menubar/shell_back.h"
#include "host/shell/chrome.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/services/log.h"
#include "skin/controls/menu_item.h"
#include "skin/controls/popup_menus.h"
#include "skin/controls/soft_key_assembly.h"
#include "skin/controls/soft_key_form.h"
#include "skin/form/event_sink.h"
#include "skin/form/form.h"

namespace skinner {
namespace {

bool is_edit_box(host::Hwnd h) {
    const std::u16string name = host::get_class_name(h);
    // Class names are compared exactly, so only these two edit classes count as edit boxes.
    return name == u"EDIT" || name == u"CAPEDIT";
}

}  // namespace

MenuManagerImplSmartphone::~MenuManagerImplSmartphone() {
    if (host::is_window(bar_)) host::destroy_window(bar_);
}

void MenuManagerImplSmartphone::build(Form& form) {
    if (!host::is_null(bar_) || host::is_null(form.window())) return;
    info_.parent = form.window();
    info_.resource_id = kBarResource;
    bar_ = platform::shell_create_menu_bar(info_);
    // If the bar could not be made, the keys are left alone, and rebuild also gives up on a null
    // bar.
    if (host::is_null(bar_)) return;
    for (int key : {kLeftKey, kRightKey}) {
        host::menu_bar_set_text(bar_, key, u"");
        host::menu_bar_set_state(bar_, key, host::TBSTATE_INDETERMINATE);
    }
    // Has the bar send the Back key to the form as a hot key (on_hotkey).
    host::send_message(bar_, host::SHCMBM_OVERRIDEKEY, host::VK_TBACK,
                       static_cast<host::LParam>(0x30003));
}

void MenuManagerImplSmartphone::rebuild(Form& form) {
    if (!dirty_) return;
    dirty_ = false;
    build(form);
    if (host::is_null(bar_)) return;
    MenuItem left(std::u16string(kFakeIdSoft1), u"");
    build_soft_key_left(form, left);
    MenuItem right(std::u16string(kFakeIdSoft2), u"");
    build_soft_key_right(form, right);
    host::menu_bar_set_text(bar_, kLeftKey, left.caption);
    host::menu_bar_set_state(bar_, kLeftKey, host::TBSTATE_ENABLED);
    host::menu_bar_set_text(bar_, kRightKey, right.caption);
    host::menu_bar_set_state(bar_, kRightKey, host::TBSTATE_ENABLED);
}

host::LResult MenuManagerImplSmartphone::on_command(Form& form, host::WParam wparam, host::LParam) {
    // The command id is in the low word of wparam.
    const int command = static_cast<int>(wparam & 0xFFFF);
    if (command != kLeftKey && command != kRightKey) return 0;
    MenuItem item(std::u16string(kFakeId), u"");
    if (command == kLeftKey)
        build_soft_key_left(form, item);
    else
        build_soft_key_right(form, item);
    // A key without entries runs its own command directly, and only when it is enabled and has a
    // target.
    if (item.children.empty()) {
        if (item.target != nullptr && item.enabled) item.target->execute_command(item.id);
        return 0;
    }
    // The popup is anchored just below the work area: at x 0 for the left key, at its right edge
    // for the right key.
    const host::Size area =
        host::work_area_of(host::screen_size(), true, form.full_screen()).size();
    const bool left = command == kLeftKey;
    const PopupChoice choice =
        show_popup_menu(form, item, {left ? 0 : area.width, area.height + 1}, left ? 0 : 2, 2);
    run_popup_choice(choice);
    return 0;
}

host::LResult MenuManagerImplSmartphone::on_hotkey(Form& form, host::WParam wparam,
                                                   host::LParam lparam) {
    if ((host::high_word(lparam) & 0xFFFF) != host::VK_TBACK) return 0;
    // An edit box with the focus gets the hot key back, so Back erases there.
    if (is_edit_box(host::get_focus())) {
        host::send_back_to_focus_window(host::WM_HOTKEY, wparam, lparam);
        return 0;
    }
    // want_to_go_back_ is set only by an unhandled key-down, so the shell goes back on a release
    // only after such a press.
    if (lparam & host::MOD_KEYUP) {
        form.on_keyup(platform::key_esc);
        form.on_keyup(platform::key_backspace);
        if (want_to_go_back_) {
            want_to_go_back_ = false;
            platform::get_log() << "SHSendBackToFocusWindow\n";
            host::shell_go_back();
        }
        return 0;
    }
    const bool esc = form.on_keydown(platform::key_esc);
    const bool backspace = form.on_keydown(platform::key_backspace);
    // Only a form without an owner (top level) lets the shell go back, and only when it handled
    // neither Esc nor Backspace.
    if (!esc && !backspace && form.owner() == nullptr) {
        platform::get_log() << "want_to_go_back = true\n";
        want_to_go_back_ = true;
    }
    return 0;
}

void MenuManagerImplSmartphone::set_visible(Form&, bool show) {
    if (show) dirty_ = true;
    // is_window also skips a bar that has been destroyed, not just one that was never made.
    if (host::is_window(bar_)) host::show_window(bar_, show);
}

}  // namespace skinner
