#pragma once
// The question which phone a ringtone goes to, when the desktop reaches
// several: a popup menu with "Send to <phone>" for each, then "Send to every
// phone" and "Do not send". A name is shortened with "…" where its entry
// would not fit the screen, and an '&' in it shows as itself.
// User-interface thread only (the menu is the shell's, with its font).
#include <cstddef>
#include <string_view>
#include <vector>

#include "host/gfx/geometry.h"
#include "platform/phone/phone_target.h"
#include "skin/controls/menu_item.h"

namespace skinner {
class Form;
class Properties;
}  // namespace skinner

namespace app {

// The menu's entries for `phones` on a screen of `screen` pixels; their ids
// are "Phone<n>" (n from 0, in the order given), "EveryPhone" and "NoPhone".
// Only as many phones are named as the screen has rows for.
skinner::MenuItem phone_menu(skinner::Properties& properties,
                             const std::vector<platform::PhoneTarget>& phones, host::Size screen);
// The phones an entry's id stands for, as indexes into a list of `count`:
// one, all, or none (for "NoPhone", an unknown id or no choice).
std::vector<std::size_t> chosen_phones(std::u16string_view id, std::size_t count);
// Shows the menu in the middle of `owner` and waits: the phones chosen.
std::vector<std::size_t> choose_phones(skinner::Form& owner, skinner::Properties& properties,
                                       const std::vector<platform::PhoneTarget>& phones);

}  // namespace app
