/*
 * Raises or lowers the panel by adding the keyboard singleton as a screen layer at panel level and
 * recording the panel state. It finds a key's screen rectangle from the keyboard's current page
 * and panel.
 */
#include "host/sip/input_panel.h"

#include "host/display/keyboard.h"
#include "host/shell/chrome.h"
#include "host/shell/shell_font.h"
#include "host/sip/sip_keyboard.h"
#include "host/window/window.h"

namespace host {

void show_input_panel(bool up) {
    if (up && last_input_kind() == InputKind::key) return;
    sip::SipKeyboard& keyboard = sip::SipKeyboard::instance();
    detail::add_screen_layer(&keyboard, detail::LayerLevel::panel);
    if (!up) keyboard.lowered();
    set_input_panel(up);
}

Rect input_panel_rect() {
    return sip::SipKeyboard::instance().rect();
}

Rect input_panel_key_rect(sip::SipAction action, char16_t c) {
    const sip::SipKeyboard& keyboard = sip::SipKeyboard::instance();
    const Rect panel = keyboard.rect();
    if (panel.empty()) return {};
    // The first matching key on the page wins; for a character key, either case must equal c.
    for (const sip::SipKey& k : sip::sip_keys(keyboard.view().page)) {
        if (k.action != action) continue;
        if (action == sip::SipAction::character && k.lower != c && k.upper != c) continue;
        return sip::sip_key_rect(k, panel, detail::shell_scale(screen_size()));
    }
    return {};
}

}  // namespace host
