/*
 * Paints the panel background and its top line, then every key of the view's page in the rectangle
 * the layout gives it. Each key's look comes from its state: pressed, accent for Enter and a
 * locked Shift, or rest. Its label comes from sip_label, drawn in the largest shell font size that
 * fits. Labels depend on the view's alphabet and shift, so the same key reads differently across
 * views.
 */
#include "host/sip/sip_painter.h"

#include "host/shell/chrome_palette.h"
#include "host/shell/chrome_shapes.h"
#include "host/shell/shell_font.h"

namespace host::sip {
namespace {

using chrome::ButtonState;

// Keys are small: a rounder corner than the shell's buttons would make them dots.
constexpr int kKeyRadius = 3;
// Character heights at scale 1.
constexpr int kCharacterPixels = 11;
constexpr int kIconPixels = 12;
constexpr int kWordPixels = 9;

bool shifted(const SipView& view) {
    return view.shift != ShiftState::off;
}

ButtonState state_of(const SipKey& key, const SipView& view) {
    // The pressed key is matched by address, so view.pressed must point into the sip_keys storage.
    // Pressed takes precedence over the accent looks.
    if (&key == view.pressed) return ButtonState::pressed;
    if (key.action == SipAction::enter) return ButtonState::accent;
    if (key.action == SipAction::shift && view.shift == ShiftState::locked)
        return ButtonState::accent;
    return ButtonState::rest;
}

// Keys not at rest use the state's button text colour; a one-letter Shift is marked only by its
// accent-coloured glyph.
Pixel text_colour(const SipKey& key, const SipView& view, ButtonState state) {
    if (state != ButtonState::rest) return chrome::button_text(state);
    if (key.action == SipAction::character) return chrome::kTextPrimary;
    if (key.action == SipAction::shift && view.shift == ShiftState::once)
        return chrome::kAccent.top;
    return chrome::kTextSecondary;
}

int label_pixels(const SipKey& key) {
    switch (key.action) {
        case SipAction::character:
            return kCharacterPixels;
        case SipAction::symbols:
        case SipAction::letters:
        case SipAction::alphabet:
        case SipAction::space:
            return kWordPixels;
        default:
            return kIconPixels;
    }
}

void paint_key(DeviceContext& dc, const SipKey& key, const Rect& r, int scale,
               const SipView& view) {
    const ButtonState state = state_of(key, view);
    chrome::RoundedLook look;
    look.edge_width = chrome::kEdgeWidth * scale;
    look.radius = kKeyRadius * scale;
    switch (state) {
        case ButtonState::pressed:
            look.fill = chrome::Gradient{chrome::kPressed, chrome::kPressed};
            break;
        case ButtonState::accent:
            look.fill = chrome::kAccent;
            look.edge = chrome::kPressed;
            break;
        default:
            look.fill = chrome::kSurface;
            look.highlight = chrome::kSurfaceHighlight;
            look.highlight_rows = scale;
            break;
    }
    chrome::paint_rounded(dc, r, look);
    const std::u16string label = sip_label(key, view);
    if (label.empty()) return;
    const bool bold = key.action == SipAction::symbols || key.action == SipAction::letters ||
                      key.action == SipAction::alphabet;
    // A label wider than a narrow key (the return and erase arrows of the
    // Cyrillic page) steps down until it fits inside the key's edges.
    const int room = r.width - 4 * scale;
    const DeviceFont* font = nullptr;
    // At scale 2, an icon tries 24, 22 and so on down to 12 pixels, and the first size that fits
    // wins. If none fits, the 12-pixel font of the last try is used. A null font stops the search,
    // and then nothing is drawn.
    for (int pixels = label_pixels(key) * scale; pixels >= 6 * scale; pixels -= scale) {
        font = detail::shell_font(pixels, bold);
        if (!font || font->measure(label).width <= room) break;
    }
    if (font)
        dc.draw_text(*font, text_colour(key, view, state), label, r,
                     text_center | text_v_center | text_single_line);
}

}  // namespace

std::u16string sip_label(const SipKey& key, const SipView& view) {
    const bool latin = view.alphabet == SipPage::latin;
    switch (key.action) {
        case SipAction::character:
            // A character key shows its upper form whenever Shift is once or locked.
            return std::u16string(1, shifted(view) ? key.upper : key.lower);
        case SipAction::backspace:
            return u"\u232B";  // erase to the left
        case SipAction::enter:
            return u"\u21B5";  // return arrow
        case SipAction::space:
            return latin ? u"English" : u"Русский";
        case SipAction::shift:
            return view.shift == ShiftState::locked ? u"\u21EA" : u"\u21E7";
        case SipAction::symbols:
            return u"123";
        case SipAction::letters:
            return latin ? u"abc" : u"абв";
        case SipAction::alphabet:
            return latin ? u"Рус" : u"Eng";  // the letters it switches to
        case SipAction::left:
            return u"\u2190";
        case SipAction::right:
            return u"\u2192";
    }
    return {};
}

void paint_sip(DeviceContext& dc, const Rect& panel, int scale, const SipView& view) {
    // The top line is one scale unit high, the strip that key_area leaves out of the key grid.
    chrome::fill_gradient(dc, panel, chrome::kCommandBar);
    dc.fill_rect(Rect(panel.x, panel.y, panel.width, scale), chrome::kCommandBarLine);
    for (const SipKey& key : sip_keys(view.page))
        paint_key(dc, key, sip_key_rect(key, panel, scale), scale, view);
}

}  // namespace host::sip
