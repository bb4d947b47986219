#pragma once
// The menu bar of a form, as the form engine sees it: the form owns one
// manager, chosen by device class when its window is made, and hands it the
// window's command, popup-initialisation and hot-key messages. The managers
// themselves (soft keys, toolbar) come with the menus; until a maker is
// registered a form has no manager and so no bar.
#include <memory>

#include "host/window/message.h"

namespace skinner {

class Form;

class MenuManager {
public:
    virtual ~MenuManager() = default;
    // A command message reached the form (after the form's own OK handling).
    virtual host::LResult on_command(Form& form, host::WParam wparam, host::LParam lparam) = 0;
    // A drop-down menu of the bar is about to open.
    virtual host::LResult on_init_menu_popup(Form& form, host::WParam menu,
                                             host::LParam lparam) = 0;
    // A hot-key message (the phone's Back key) reached the form.
    virtual host::LResult on_hotkey(Form& form, host::WParam wparam, host::LParam lparam) = 0;
    // Marks the bar dirty.
    virtual void invalidate() = 0;
    // When dirty: creates the bar if needed and fills it again.
    virtual void rebuild(Form& form) = 0;
    virtual void set_visible(Form& form, bool show) = 0;
};

// The three layouts a form may get.
enum class MenuLayout {
    smartphone,    // two soft keys from the system's bar
    pocket,        // a Pocket PC of system version 5 or later: two soft-key buttons
    pocket_older,  // the older Pocket PC: one toolbar button per menu provider
};

using MenuManagerMaker = std::unique_ptr<MenuManager> (*)(MenuLayout layout);
// Installs the maker the forms ask (null: forms get no manager).
void set_menu_manager_maker(MenuManagerMaker maker);
// A manager for the layout, or none when no maker is installed.
std::unique_ptr<MenuManager> make_menu_manager(MenuLayout layout);

}  // namespace skinner
