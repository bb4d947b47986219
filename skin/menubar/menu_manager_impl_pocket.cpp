/*
 * Owns one Pocket PC menu bar window, its resource id and the command tables that map button and
 * drop-down commands to item ids and targets. invalidate or set_visible(true) marks the bar dirty.
 * rebuild then creates the bar if needed and refills its buttons. on_init_menu_popup cuts the
 * tables back to the buttons and appends the entries of the drop-down being opened. on_command
 * looks up the command in the tables and runs the item on its target.
 */
#include "skin/menubar/menu_manager_impl_pocket.h"

#include <algorithm>
#include <string>

#include "host/menubar/menu_bar.h"
#include "host/window/window.h"
#include "platform/services/log.h"
#include "skin/controls/form_menus.h"
#include "skin/controls/menu_item.h"
#include "skin/controls/popup_menus.h"
#include "skin/controls/soft_key_assembly.h"
#include "skin/controls/soft_key_form.h"
#include "skin/form/event_sink.h"
#include "skin/form/form.h"
#include "skin/menubar/menu_bar_ids.h"

namespace skinner {
namespace {

// Commands below this are never the program's own entries.
constexpr std::size_t kFirstCommand = 100;

// Drops every '&' from a caption, e.g. "&File" becomes "File" on a button.
std::u16string without_ampersands(std::u16string text) {
    std::erase(text, u'&');
    return text;
}

// The item and its descendants that have no target of their own get `target`.
void give_target(MenuItem& item, EventSink* target) {
    // Only empty targets are filled, so a child that names its own target keeps it, and so do its
    // descendants.
    if (item.target == nullptr) item.target = target;
    for (MenuItem& child : item.children) give_target(child, target);
}

}  // namespace

MenuManagerImplPocket::MenuManagerImplPocket(bool soft_keys) : soft_keys_(soft_keys) {}

MenuManagerImplPocket::~MenuManagerImplPocket() {
    if (host::is_window(bar_)) host::destroy_window(bar_);
    // An id of 0 means build never took one (or none was left), so there is nothing to give back.
    if (info_.resource_id != 0) {
        return_menu_bar_id(soft_keys_, info_.resource_id);
        platform::get_log() << "~MenuManagerImplPocket() returning id" << info_.resource_id << "\n";
    }
}

void MenuManagerImplPocket::build(Form& form) {
    // Runs once per bar: a bar that already exists, or a form without a window, leaves everything
    // as it is.
    if (!host::is_null(bar_) || host::is_null(form.window())) return;
    info_.parent = form.window();
    info_.resource_id = take_menu_bar_id(soft_keys_);
    // 0 means all five ids of this layout are held by other live bars.
    if (info_.resource_id == 0)
        platform::report_fatal_error(u"ControlMenuMainImpl",
                                     u"Add more tolbar ids to the resource file! :)");
    platform::get_log() << "MenuManagerImplPocket::build() creating " << info_.resource_id << "\n";
    bar_ = platform::shell_create_menu_bar(info_);
    if (host::is_null(bar_)) platform::get_log() << "ERROR: SHCreateMenuBar failed\n";
    // The two soft keys start blank and greyed; rebuild supplies their real buttons.
    if (soft_keys_) {
        platform::get_log() << "MenuManagerImplPocket::build() creating softbuttons\n";
        for (int command : {40000, 40001}) {
            host::menu_bar_set_text(bar_, command, u"");
            host::menu_bar_set_state(bar_, command, host::TBSTATE_INDETERMINATE);
        }
        return;
    }
    platform::get_log() << "MenuManagerImplPocket::build() loading bitmaps\n";
    // The program carries neither toolbar bitmap (115: 16-pixel images, 125:
    // 32-pixel images), so the bar has no images and the buttons show text.
    platform::get_log() << "ERROR: LoadBitmap failed\n";
    platform::get_log() << "ERROR: Toolbar image failed to load\n";
    reset();
}

void MenuManagerImplPocket::reset() {
    host::menu_bar_delete_all(bar_);
    // Fills the 100 unused commands with empty slots, so the first button added gets command 100
    // (its index).
    ids_.assign(kFirstCommand, std::u16string());
    targets_.assign(kFirstCommand, nullptr);
}

void MenuManagerImplPocket::rebuild(Form& form) {
    if (!dirty_) return;
    // dirty_ is cleared before build, so if the form has no window yet the bar stays empty until
    // it is marked dirty again.
    dirty_ = false;
    build(form);
    if (host::is_null(bar_)) return;
    reset();
    if (soft_keys_) {
        MenuItem left(std::u16string(kFakeId), u"");
        build_soft_key_left(form, left);
        MenuItem right(std::u16string(kFakeId), u"");
        build_soft_key_right(form, right);
        // The left soft key gets command 100 and the right one 101; each shows a drop-down arrow
        // only when its item has entries.
        add_button(left, !left.children.empty(), false);
        add_button(right, !right.children.empty(), false);
    } else {
        const std::vector<MenuProvider*> providers = menu_providers(form);
        for (std::size_t i = 0; i < providers.size(); ++i) {
            MenuItem item(u"", u"");
            providers[i]->get_menu_item(item);
            // Each provider gets the next command in order: the third provider's button is command
            // 102.
            add_button(item, providers[i]->is_dynamic(), i + 1 < providers.size());
        }
    }
    // Commands from used_ up belong to drop-down entries.
    used_ = ids_.size();
}

void MenuManagerImplPocket::add_button(const MenuItem& item, bool drop_down, bool not_last) {
    platform::get_log() << "wince_bug_resource_id=" << item.image_index << " text=" << item.caption
                        << " id=" << item.id << "\n";
    host::MenuBarButton b;
    // An image is used only when the item names one and the bar has images loaded (first_image_ >=
    // 0).
    if (item.image_index >= 0 && first_image_ >= 0) {
        if (item.image_index < image_count_) {
            b.image = first_image_ + item.image_index;
            platform::get_log() << "Using bitmap with wince_bug_resource_id=" << item.image_index
                                << "\n";
        } else {
            platform::get_log() << "ERROR: invalid toolbar image requested. wince_bug_resource_id="
                                << item.image_index << "\n";
        }
    }
    b.state = item.enabled ? host::TBSTATE_ENABLED : 0;
    b.text = without_ampersands(item.caption);
    // The command is the index that the item's id and target get from the next two push_backs.
    b.command = static_cast<int>(ids_.size());
    ids_.push_back(item.id);
    targets_.push_back(item.target);
    // A button with no text keeps a fixed size; a captioned one sizes to its text.
    b.style = b.text.empty() ? host::BTNS_BUTTON : host::BTNS_AUTOSIZE;
    if (drop_down) b.style |= host::BTNS_DROPDOWN | host::BTNS_WHOLEDROPDOWN;
    host::menu_bar_insert(bar_, host::menu_bar_button_count(bar_), b);
    if (item.separator_after && !not_last)
        host::menu_bar_insert(bar_, host::menu_bar_button_count(bar_),
                              {host::I_IMAGENONE, 0, host::TBSTATE_ENABLED, host::BTNS_SEP, u""});
}

host::LResult MenuManagerImplPocket::on_command(Form&, host::WParam wparam, host::LParam) {
    const std::size_t c = wparam & 0xFFFF;
    // The command id is in the low word; ids below 100 and ids past the table are ignored.
    if (c < kFirstCommand || c >= ids_.size()) return 0;
    if (EventSink* target = targets_[c]) target->execute_command(ids_[c]);
    return 0;
}

host::LResult MenuManagerImplPocket::on_init_menu_popup(Form& form, host::WParam menu,
                                                        host::LParam lparam) {
    // The low word of lparam is the command of the button whose drop-down is opening.
    const std::size_t c = static_cast<std::size_t>(lparam) & 0xFFFF;
    auto* popup = reinterpret_cast<host::PopupMenu*>(menu);
    // Only button commands (100 up to used_) open a drop-down.
    if (c < kFirstCommand || c >= used_ || popup == nullptr) return 0;
    // Cutting back to used_ drops the entries of the drop-down opened before, so their commands
    // stop being dispatched.
    ids_.resize(used_);
    targets_.resize(used_);
    *popup = host::PopupMenu();
    MenuItem item(std::u16string(kFakeId), u"");
    if (soft_keys_) {
        // Command 100 is the left soft key, as rebuild added it first.
        if (c == kFirstCommand)
            build_soft_key_left(form, item);
        else
            build_soft_key_right(form, item);
    } else {
        const std::vector<MenuProvider*> providers = menu_providers(form);
        // The providers may have changed since the bar was filled: a stale
        // button names none.
        if (c - kFirstCommand >= providers.size()) return 0;
        providers[c - kFirstCommand]->get_menu_item(item);
        // Every provider whose item has the same id and a target may fill the item through
        // on_menu, and its target is given to the entries that have none.
        for (MenuProvider* p : providers) {
            MenuItem other(u"", u"");
            p->get_menu_item(other);
            if (other.id != item.id || other.target == nullptr) continue;
            other.target->on_menu(item);
            give_target(item, other.target);
        }
    }
    // The new entries are added to ids_ and targets_ after used_, so on_command finds them.
    append_menu_items(item, *popup, ids_, targets_);
    return 0;
}

void MenuManagerImplPocket::set_visible(Form&, bool show) {
    platform::get_log() << "@@@4_1 " << show << "\n";
    if (show) {
        // Showing always marks the bar dirty, so the next rebuild refills it even without an
        // invalidate.
        dirty_ = true;
        platform::get_log() << "@@@4_2\n";
    }
    // Before build has made the bar there is nothing to show or hide.
    if (host::is_null(bar_)) return;
    platform::get_log() << "@@@4_3\n";
    platform::get_log() << "MenuManagerImplPocket::set_visible=" << show << "\n";
    host::show_window(bar_, show);
}

}  // namespace skinner
