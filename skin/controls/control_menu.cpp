/*
 * A menu entry control that is never skinned and adds itself to its form's menu providers only
 * while it is visible. It leaves the providers in its destructor or when it is hidden. registered_
 * mirrors whether it is in the form's list, so repeated visibility events neither add it twice nor
 * remove it twice. Any caption, check or enabled change while registered marks the form's menu for
 * rebuilding, and get_menu_item builds the item from the current fields each time.
 */
#include "skin/controls/control_menu.h"

#include "skin/controls/form_menus.h"
#include "skin/form/container.h"
#include "skin/form/form.h"
#include "skin/properties/properties.h"

namespace skinner {

ControlMenu::ControlMenu(Container& container, std::u16string name, std::u16string caption,
                         std::int32_t order, std::u16string placement)
    : Control(container, std::move(name), mode_not_skinned),
      caption_(std::move(caption)),
      placement_(std::move(placement)) {
    set_want_focus(false);
    // The z-order must be set before registering, because menu_order() returns it and registration
    // sorts by it.
    set_zorder(order);
    translate_caption();
    // Only a visible entry is put in the menus, so one made hidden waits for on_visible_changed.
    set_registered(is_visible());
}

ControlMenu::ControlMenu(Dynamic, Container& container, std::u16string name, std::u16string caption,
                         std::int32_t order, std::u16string placement)
    : ControlMenu(container, std::move(name), std::move(caption), order, std::move(placement)) {
    // Set after the delegated constructor has already registered the entry, so is_dynamic()
    // answers false until this line.
    dynamic_ = true;
}

ControlMenu::~ControlMenu() {
    set_registered(false);
}

Form* ControlMenu::owning_form() const {
    // Null when the control's form is not a Form. Every menu operation then does nothing.
    return form().as_form();
}

void ControlMenu::set_registered(bool on) {
    Form* f = owning_form();
    // The early return for an unchanged state keeps the provider list free of duplicates, since
    // registering appends without checking.
    if (f == nullptr || on == registered_) return;
    registered_ = on;
    if (on) {
        register_menu_provider(*f, this);
    } else {
        unregister_menu_provider(*f, this);
    }
}

int ControlMenu::execute_command(const std::u16string& command) {
    // Returns 0 without passing the command on, so a hidden entry never runs it.
    if (!is_visible()) return 0;  // a hidden panel's entry does nothing
    return Control::execute_command(command);
}

void ControlMenu::on_visible_changed(bool visible) {
    set_registered(visible);
}

void ControlMenu::on_enabled_changed(bool) {
    // An unregistered entry is not in any menu, so nothing needs rebuilding.
    if (Form* f = owning_form(); f != nullptr && registered_) invalidate_form_menu(*f);
}

void ControlMenu::read_properties() {
    Control::read_properties();
    translate_caption();
    if (Form* f = owning_form(); f != nullptr && registered_) invalidate_form_menu(*f);
}

void ControlMenu::translate_caption() {
    Properties* p = container().properties();
    // An empty caption stays empty. Otherwise the language text is looked up by the control's
    // name, with the current caption passed along.
    if (!caption_.empty() && p != nullptr) caption_ = p->translate(name(), caption_);
}

void ControlMenu::set_caption(const std::u16string& caption) {
    caption_ = caption;
    if (Form* f = owning_form(); f != nullptr && registered_) invalidate_form_menu(*f);
}

void ControlMenu::set_checked(bool checked) {
    checked_ = checked;
    if (Form* f = owning_form(); f != nullptr && registered_) invalidate_form_menu(*f);
}

void ControlMenu::get_menu_item(MenuItem& item) {
    // The item is replaced as a whole, so any children or settings left from an earlier call are
    // dropped.
    item = MenuItem(name(), caption_);
    item.enabled = is_enabled();
    item.separator_after = separator_after_;
    item.checked = checked_;
    item.image_index = image_index_;
    item.target = this;
}

std::u16string ControlMenu::placement() {
    // With an empty placement the name is used instead, and a name matching none of the phone
    // placements makes the entry part of the right soft key's menu.
    return placement_.empty() ? name() : placement_;
}

}  // namespace skinner
