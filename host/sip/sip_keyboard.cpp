/*
 * Runs the on-screen keyboard as one process-wide screen layer. A tap on a key sends a key-down
 * through the key sender; the shift, page and alphabet keys change only the keyboard's state. A
 * hidden window carries a timer that repeats the held key. Release or cancel ends the press and
 * sends the key-up. Painting reuses a cached image of the panel until its size or view changes.
 * Page, alphabet, shift and held-key fields are shared by all of these paths.
 */
#include "host/sip/sip_keyboard.h"

#include "host/display/display.h"
#include "host/popup/track_popup_menu.h"
#include "host/shell/chrome.h"
#include "host/shell/shell_font.h"
#include "host/sip/sip_key_sender.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host::sip {
namespace {

// As the desktop's keys: a pause before the first repeat, then a steady rate.
constexpr uint32_t kRepeatDelayMs = 500;
constexpr uint32_t kRepeatPeriodMs = 50;
constexpr uintptr_t kRepeatTimer = 1;
constexpr char16_t kRepeatClass[] = u"TunelatheSipRepeat";

// A hidden window that carries the repeat timer of the held key.
LResult repeat_proc(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    // The timer lives on the hidden window so that WM_TIMER reaches this procedure, which hands it
    // back to the keyboard singleton.
    if (message == WM_TIMER && wparam == kRepeatTimer) {
        SipKeyboard::instance().repeat();
        return 0;
    }
    if (message == WM_CLOSE) return 0;  // lives as long as the key is held
    return def_window_proc(hwnd, message, wparam, lparam);
}

// Only these actions repeat while held; shift, page and alphabet keys never reach type().
bool repeats(const SipKey& key) {
    switch (key.action) {
        case SipAction::character:
        case SipAction::space:
        case SipAction::backspace:
        case SipAction::left:
        case SipAction::right:
            return true;
        default:
            return false;  // Enter acts once: a held Enter must not confirm twice
    }
}

int scale() {
    return detail::shell_scale(screen_size());
}

bool operator==(const SipView& a, const SipView& b) {
    return a.page == b.page && a.alphabet == b.alphabet && a.shift == b.shift &&
           a.pressed == b.pressed;
}

}  // namespace

SipKeyboard& SipKeyboard::instance() {
    static SipKeyboard keyboard;
    return keyboard;
}

SipKeyboard::~SipKeyboard() {
    detail::remove_screen_layer(this);
}

Rect SipKeyboard::rect() const {
    if (!input_panel_up()) return {};
    // The panel fills what the visible desktop leaves of the work area.
    const Rect work = work_area_rect(), visible = visible_desktop_rect();
    // For example, a work area ending at 320 and a visible desktop ending at 240 give a panel at y
    // 240, 80 pixels tall.
    return Rect(work.x, visible.bottom(), work.width, work.bottom() - visible.bottom());
}

SipView SipKeyboard::view() const {
    SipView v;
    v.page = page_;
    v.alphabet = alphabet_;
    v.shift = shift_;
    // The key is matched by row and column on the current page, so a pressed page key shows the
    // key at the same place on the page it opened. pressed points into the static page storage,
    // which lets the painter compare by address.
    if (pressing_)
        for (const SipKey& k : sip_keys(page_))
            if (k.row == pressed_row_ && k.column == pressed_column_) v.pressed = &k;
    return v;
}

// Invalidating the image makes the next paint redraw with the reset page and shift.
void SipKeyboard::lowered() {
    page_ = alphabet_;
    shift_ = ShiftState::off;
    stop_repeat();
    image_valid_ = false;
}

void SipKeyboard::paint_above(DeviceContext& dc, Size) {
    const Rect panel = rect();
    if (panel.empty()) return;
    const SipView v = view();
    // The image is rebuilt when invalidated, when the panel size changed, or when any view field
    // differs; otherwise painting is one blit.
    if (!image_valid_ || image_.size() != panel.size() || !(image_view_ == v)) {
        image_ = Surface(panel.width, panel.height);
        DeviceContext image_dc(image_);
        paint_sip(image_dc, Rect(0, 0, panel.width, panel.height), scale(), v);
        image_view_ = v;
        image_valid_ = true;
    }
    dc.bit_blt(panel, image_, {});
}

bool SipKeyboard::beneath(Hwnd window) const {
    return get_class_name(window) == kPopupMenuClass;
}

// Any point inside the panel returns true, so the tap goes no further. Ending the earlier press
// first sends its key-up before the new key goes down. Shift, page and alphabet keys send nothing,
// leaving held_vk_ and held_char_ at 0, so repeat() stops at once for them.
bool SipKeyboard::press(Point p) {
    const Rect panel = rect();
    if (panel.empty() || !panel.contains(p)) return false;
    const SipKey* key = sip_key_at(page_, panel, scale(), p);
    if (!key) return true;  // the panel's own ground: taken, nothing happens
    end_press();
    pressing_ = true;
    pressed_row_ = key->row;
    pressed_column_ = key->column;
    if (key->action == SipAction::shift || key->action == SipAction::symbols ||
        key->action == SipAction::letters || key->action == SipAction::alphabet)
        act(*key);
    else
        type(*key);
    redraw();
    return true;
}

void SipKeyboard::release(Point) {
    end_press();
    redraw();
}

void SipKeyboard::cancel() {
    end_press();
    redraw();
}

// Re-arming with the period after every tick gives 500 ms before the first repeat, then one every
// 50 ms.
void SipKeyboard::repeat() {
    if (!pressing_ || (held_vk_ == 0 && held_char_ == 0)) {
        stop_repeat();
        return;
    }
    send_key_down(held_vk_, held_char_, true);
    set_timer(repeat_window_, kRepeatTimer, kRepeatPeriodMs);
}

void SipKeyboard::act(const SipKey& key) {
    switch (key.action) {
        case SipAction::shift:
            // Each tap steps off to once, once to locked, and locked back to off.
            shift_ = shift_ == ShiftState::off    ? ShiftState::once
                     : shift_ == ShiftState::once ? ShiftState::locked
                                                  : ShiftState::off;
            break;
        case SipAction::symbols:
            page_ = SipPage::symbols;
            break;
        case SipAction::letters:
            page_ = alphabet_;
            break;
        case SipAction::alphabet:
            alphabet_ = alphabet_ == SipPage::latin ? SipPage::cyrillic : SipPage::latin;
            page_ = alphabet_;
            break;
        default:
            break;
    }
}

void SipKeyboard::type(const SipKey& key) {
    // For example, a shifted q gives virtual key 'Q' and character 'Q'; a Cyrillic letter gives
    // virtual key 0, so only WM_CHAR goes.
    held_vk_ = sip_virtual_key(key);
    held_char_ = 0;
    if (key.action == SipAction::space) held_char_ = u' ';
    if (key.action == SipAction::character) {
        held_char_ = shift_ != ShiftState::off ? key.upper : key.lower;
        // Shift for one letter lets go when the key comes up, so the key
        // shows what it types while held.
        release_shift_ = shift_ == ShiftState::once;
    }
    send_key_down(held_vk_, held_char_, false);
    if (repeats(key)) start_repeat();
}

void SipKeyboard::start_repeat() {
    // The class is registered once per process. A window is made only when no live one exists,
    // then the timer is armed with the first delay.
    if (!class_exists(kRepeatClass)) register_class({kRepeatClass, 0, &repeat_proc});
    if (!is_window(repeat_window_)) {
        WindowCreate c;
        c.class_name = kRepeatClass;
        repeat_window_ = create_window(c);
    }
    set_timer(repeat_window_, kRepeatTimer, kRepeatDelayMs);
}

void SipKeyboard::stop_repeat() {
    // Destroying the window is what stops the timer; the next start creates a fresh one.
    if (is_window(repeat_window_)) destroy_window(repeat_window_);
    repeat_window_ = kNoWindow;
}

void SipKeyboard::end_press() {
    // Repeat stops before the key-up is sent, so no repeated key-down follows the release. A
    // one-letter Shift is cleared only here, when the key comes up.
    stop_repeat();
    if (!pressing_) return;
    pressing_ = false;
    if (release_shift_) shift_ = ShiftState::off;
    release_shift_ = false;
    send_key_up(held_vk_);
    held_vk_ = 0;
    held_char_ = 0;
}

void SipKeyboard::redraw() {
    redraw_screen_area(rect());
}

}  // namespace host::sip
