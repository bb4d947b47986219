/*
 * Makes a button a soft-key menu entry. The action registers itself as a menu provider with the
 * button's form while the button is visible, and it marks the form's menu stale when the text,
 * enabled or checked state changes. registered_ records whether it is registered, so repeated
 * visibility calls do nothing and the destructor can unregister. The OK variant also holds an
 * OkRegistration, and the close variant posts a close on click.
 */
#include "skin/controls/soft_key_action.h"

#include "skin/button/control_button.h"
#include "skin/controls/close_action.h"
#include "skin/controls/form_menus.h"
#include "skin/form/form.h"

namespace skinner {

// Soft-key entries made from buttons come after every menu control.
constexpr std::int32_t kButtonMenuOrder = 1000000;

SoftKeyAction::SoftKeyAction(ControlButton& button, std::u16string placement, bool drawn,
                             bool focusable, Variant variant, bool checked)
    : ListedAction(button, drawn, focusable),
      placement_(std::move(placement)),
      variant_(variant),
      checked_(checked) {
    // The OK registration lives exactly as long as this action.
    if (variant_ == Variant::ok) ok_ = std::make_unique<OkRegistration>(button, drawn);
    // registered_ starts false, so an already visible button is registered here at once.
    visibility_changed(button.is_visible());
}

SoftKeyAction::~SoftKeyAction() {
    // Unregistering before destruction leaves the form's provider list without this object.
    visibility_changed(false);
}

void SoftKeyAction::visibility_changed(bool visible) {
    Form* f = form();
    // A call that repeats the current state, or comes for a button outside any form, changes
    // nothing.
    if (f == nullptr || visible == registered_) return;
    registered_ = visible;
    if (visible) {
        register_menu_provider(*f, this);
    } else {
        unregister_menu_provider(*f, this);
    }
}

void SoftKeyAction::text_changed(const std::u16string&) {
    invalidate_menu();
}

void SoftKeyAction::enabled_changed(bool) {
    invalidate_menu();
}

void SoftKeyAction::checked_changed(bool checked) {
    checked_ = checked;
    invalidate_menu();
}

void SoftKeyAction::click(host::Point) {
    if (variant_ == Variant::close)
        post_close(button(), "ControlButtonCloseSmartphone WM_CLOSE sent\n");
}

void SoftKeyAction::get_menu_item(MenuItem& item) {
    item = MenuItem(button().name(), button().text());
    item.enabled = button().is_enabled();
    item.target = &button();
    if (variant_ == Variant::check_box) item.checked = checked_;
}

std::int32_t SoftKeyAction::menu_order() {
    // The offset sorts every button entry after the menu controls: z-order 3 gives 1000003.
    return button().zorder() + kButtonMenuOrder;
}

void SoftKeyAction::invalidate_menu() {
    // Only a registered entry is in the form's menu, so only then does the menu need rebuilding.
    if (Form* f = form(); f != nullptr && registered_) invalidate_form_menu(*f);
}

}  // namespace skinner
