/*
 * Builds the popup that offers a newly made ringtone to phones, and reads the user's choice back
 * as indices into the phone list. Each phone gets a "Send to" entry whose name is shortened in the
 * middle until the entry fits the screen's width. If the menu is still taller than the screen,
 * phones are dropped from the end. Entry ids carry the phone's index after a prefix, which
 * chosen_phones parses back.
 */
#include "app/main_form/phone_menu.h"

#include <algorithm>
#include <charconv>

#include "app/main_form/ringtone_messages.h"
#include "host/core/text.h"
#include "host/popup/menu_layout.h"
#include "host/popup/track_popup_menu.h"
#include "host/window/window.h"
#include "platform/services/log.h"
#include "skin/controls/popup_menus.h"
#include "skin/form/form.h"
#include "skin/properties/properties.h"

namespace app {
namespace {

// A phone's id is this prefix plus its decimal index, so the third phone is "Phone2".
constexpr std::u16string_view kPhonePrefix = u"Phone";
constexpr char16_t kEveryPhone[] = u"EveryPhone";
constexpr char16_t kNoPhone[] = u"NoPhone";

// A name as a menu shows it: '&' would mark a mnemonic.
std::u16string escape_markers(std::u16string_view name) {
    // Each '&' is doubled so the menu shows it as written.
    std::u16string out;
    for (char16_t c : name) {
        if (c == u'&') out += u'&';
        out += c;
    }
    return out;
}

// The width comes from a one-entry menu measured in the popup font, so it includes the menu's own
// margins.
int entry_width(std::u16string_view caption, host::Size screen) {
    const host::DeviceFont* font = host::popup_menu_font();
    host::PopupMenu menu;
    menu.append_command(1, caption);
    return host::measure_menu(menu, font, host::MenuMetrics::for_screen(screen, font)).rect.width;
}

bool high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool low_surrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// `name` with `drop` characters taken out of its middle for a "…", never
// splitting a surrogate pair. Both ends stay: a phone's storage (at the end)
// tells apart the entries of one phone.
std::u16string shortened(std::u16string_view name, std::size_t drop) {
    // Example: a name of 10 units with drop 3 keeps 7, head 4 and tail 3, giving the first 4
    // units, "…", then the last 3. If unit 3 is a high surrogate, head drops to 3. A drop larger
    // than the name leaves only "…".
    const std::size_t keep = name.size() - std::min(drop, name.size());
    std::size_t head = (keep + 1) / 2, tail = keep / 2;
    if (head > 0 && high_surrogate(name[head - 1])) --head;
    if (tail > 0 && low_surrogate(name[name.size() - tail])) --tail;
    return std::u16string(name.substr(0, head)) + u"\u2026" +
           std::u16string(name.substr(name.size() - tail));
}

// "Send to <name>", the name shortened until the entry fits the screen's width.
std::u16string send_to_caption(skinner::Properties& properties, std::u16string_view name,
                               host::Size screen) {
    const std::u16string text = properties.translate(u"Send_to_named", u"Send to %s");
    std::u16string caption = fill_in(text, {escape_markers(name)});
    // Each try drops one more character. The loop stops once the caption fits or every character
    // is gone.
    for (std::size_t drop = 1; drop <= name.size() && entry_width(caption, screen) > screen.width;
         ++drop)
        caption = fill_in(text, {escape_markers(shortened(name, drop))});
    return caption;
}

int menu_height(const skinner::MenuItem& item, host::Size screen) {
    host::PopupMenu menu;
    std::vector<std::u16string> ids;
    std::vector<skinner::EventSink*> targets;
    skinner::append_menu_items(item, menu, ids, targets);
    const host::DeviceFont* font = host::popup_menu_font();
    return host::measure_menu(menu, font, host::MenuMetrics::for_screen(screen, font)).rect.height;
}

}  // namespace

skinner::MenuItem phone_menu(skinner::Properties& properties,
                             const std::vector<platform::PhoneTarget>& phones, host::Size screen) {
    std::vector<std::u16string> captions;
    for (const platform::PhoneTarget& phone : phones)
        captions.push_back(send_to_caption(properties, host::utf8_to_utf16(phone.name), screen));
    // Of more phones than the screen has rows for, the first that fit are
    // named; "every phone" still takes the ringtone to all of them.
    for (std::size_t listed = captions.size();; --listed) {
        skinner::MenuItem menu(u"Phones", u"");
        for (std::size_t i = 0; i < listed; ++i)
            menu.children.push_back(skinner::MenuItem(
                std::u16string(kPhonePrefix) + host::utf8_to_utf16(std::to_string(i)),
                captions[i]));
        // The separator follows the last phone entry and divides it from the two fixed entries.
        if (!menu.children.empty()) menu.children.back().separator_after = true;
        menu.children.push_back(skinner::MenuItem(
            kEveryPhone, properties.translate(u"Send_to_every_phone", u"Send to every phone")));
        menu.children.push_back(
            skinner::MenuItem(kNoPhone, properties.translate(u"Do_not_send", u"Do not send")));
        if (listed <= 1 || menu_height(menu, screen) <= screen.height) return menu;
    }
}

std::vector<std::size_t> chosen_phones(std::u16string_view id, std::size_t count) {
    if (id == kEveryPhone) {
        std::vector<std::size_t> all(count);
        for (std::size_t i = 0; i < count; ++i) all[i] = i;
        return all;
    }
    // Any other id, "NoPhone" included, yields no phones.
    if (!id.starts_with(kPhonePrefix)) return {};
    const std::string digits = host::utf16_to_utf8(id.substr(kPhonePrefix.size()));
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Rejects empty digits, trailing characters, out-of-range values and indices past the list, so
    // only ids in this menu's form are accepted.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        index >= count)
        return {};
    return {index};
}

std::vector<std::size_t> choose_phones(skinner::Form& owner, skinner::Properties& properties,
                                       const std::vector<platform::PhoneTarget>& phones) {
    const skinner::MenuItem menu = phone_menu(properties, phones, host::screen_size());
    const host::Size area = owner.size();
    const skinner::PopupChoice choice =
        skinner::show_popup_menu(owner, menu, {area.width / 2, area.height / 2}, 1, 1);
    platform::get_log() << "PhoneOffer::chosen " << choice.id << "\n";
    return chosen_phones(choice.id, phones.size());
}

}  // namespace app
