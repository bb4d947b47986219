/*
 * Keeps a soft-key menu bar: a popup window at the bottom strip, with its state in a static map
 * keyed by the bar's handle. Pointer messages press a button under capture and activate it when
 * released over the same button; the first two non-separator buttons also answer F1 and F2 through
 * menu_bar_owner_message, which takes the owner window's key and activation messages. Activating
 * posts WM_COMMAND to the owner, or, for a drop-down, sends WM_INITMENUPOPUP and then tracks the
 * popup menu. Every state lookup can return null once the bar is destroyed, so each step that may
 * run other code looks the state up again.
 */
#include "host/menubar/menu_bar.h"

#include <map>

#include "host/display/paint_dc.h"
#include "host/display/virtual_keys.h"
#include "host/menubar/menu_bar_painter.h"
#include "host/menubar/menu_bar_state.h"
#include "host/menubar/owner_subclass.h"
#include "host/menubar/shell_back.h"
#include "host/popup/track_popup_menu.h"
#include "host/shell/chrome.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace detail {
namespace {

using State = MenuBarState;

// The entry is created in create_menu_bar and erased on WM_DESTROY; each State is owned here.
std::map<Hwnd, std::unique_ptr<State>>& bars() {
    static std::map<Hwnd, std::unique_ptr<State>> b;
    return b;
}

Point point_of(LParam l) {
    return {low_word(l), high_word(l)};
}

// The strip at the bottom, or nothing while the owner is full screen.
Rect bar_place(Hwnd owner) {
    return is_full_screen(owner) ? Rect() : menu_strip_rect();
}

// Moves only when the strip's rectangle changed.
void place(Hwnd bar, const State& s) {
    const Rect r = bar_place(s.owner);
    if (r != get_window_rect(bar)) move_window(bar, r);
}

// pressed is a button index, with -1 for none; the bar repaints only when it changes.
void set_pressed(Hwnd bar, State& s, int index) {
    if (s.pressed == index) return;
    s.pressed = index;
    invalidate_rect(bar, nullptr);
}

// The first non-separator button with that command wins; -1 when none has it.
int find_command(const State& s, int command) {
    for (std::size_t i = 0; i < s.buttons.size(); ++i)
        if (s.buttons[i].button.command == command && !(s.buttons[i].button.style & BTNS_SEP))
            return static_cast<int>(i);
    return -1;
}

// Out-of-range indices, including -1, disabled buttons and a disabled owner are all unusable.
bool usable(const State& s, int index) {
    return index >= 0 && index < static_cast<int>(s.buttons.size()) &&
           (s.buttons[index].button.state & TBSTATE_ENABLED) && is_enabled(s.owner);
}

// A drop-down opens above its button: the owner fills it first.
void drop_down(Hwnd bar, int index) {
    // The menu is held by shared_ptr so it survives even if the owner deletes the button while
    // handling WM_INITMENUPOPUP.
    State* s = menu_bar_state(bar);
    const int command = s->buttons[index].button.command;
    const std::shared_ptr<PopupMenu> menu = s->buttons[index].menu;
    const Hwnd owner = s->owner;
    send_message(owner, WM_INITMENUPOPUP, reinterpret_cast<WParam>(menu.get()),
                 static_cast<LParam>(command & 0xFFFF));
    // The owner may have destroyed the bar or changed its buttons while handling the message, so
    // the state and the index are looked up again.
    s = menu_bar_state(bar);
    if (!s || menu->size() == 0) return;  // the bar went, or nothing to show
    const int now = find_command(*s, command);
    // Falls back to the old index for placement when the command has gone.
    const Rect r = menu_bar_button_rect(bar, now < 0 ? index : now);
    // With a 240-pixel screen, a button at x 150 and 60 wide has its centre at 180 > 120, so the
    // menu is right-aligned at 210.
    const bool right_half = r.x + r.width / 2 > screen_size().width / 2;
    set_pressed(bar, *s, now);
    const uint32_t chosen = track_popup_menu(*menu, {right_half ? r.right() : r.x, r.y},
                                             right_half ? MenuHAlign::right : MenuHAlign::left,
                                             MenuVAlign::bottom, owner);
    // The bar can go away during the modal tracking, so the state is fetched again before the
    // press is cleared.
    if ((s = menu_bar_state(bar))) set_pressed(bar, *s, -1);
    // A zero result is treated as no choice; the lparam carries the bar's handle, as for a plain
    // button.
    if (chosen != 0 && is_window(owner))
        post_message(owner, WM_COMMAND, chosen, static_cast<LParam>(static_cast<uint32_t>(bar)));
}

void activate(Hwnd bar, int index) {
    State* s = menu_bar_state(bar);
    if (!s || !usable(*s, index)) return;
    const MenuBarButton& b = s->buttons[index].button;
    // A drop-down style without a menu falls back to a plain WM_COMMAND.
    if ((b.style & BTNS_DROPDOWN) && s->buttons[index].menu) {
        drop_down(bar, index);
        return;
    }
    post_message(s->owner, WM_COMMAND, static_cast<WParam>(b.command),
                 static_cast<LParam>(static_cast<uint32_t>(bar)));
}

// The n-th button that is not a separator.
int nth_button(const State& s, int n) {
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        if (s.buttons[i].button.style & BTNS_SEP) continue;
        // n counts only non-separator buttons, from 0; -1 when there are fewer.
        if (n-- == 0) return static_cast<int>(i);
    }
    return -1;
}

LResult on_pointer(Hwnd bar, State& s, uint32_t message, LParam lparam) {
    // The hit is computed in client coordinates for every pointer message.
    const Size size = get_client_rect(bar).size();
    const int hit = menu_bar_hit(s, size, point_of(lparam));
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!usable(s, hit)) return 0;
            set_capture(bar);
            set_pressed(bar, s, hit);
            return 0;
        case WM_MOUSEMOVE:
            // Moves are ignored, so dragging off the button keeps it drawn pressed until release.
            return 0;
        // bar_proc routes only four messages here, so this branch means WM_LBUTTONUP.
        default: {  // WM_LBUTTONUP
            if (get_capture() != bar) return 0;
            const int pressed = s.pressed;
            set_pressed(bar, s, -1);
            release_capture();
            // Activates only when the release lands on the button that was pressed; capture is
            // already released by then.
            if (pressed >= 0 && hit == pressed) activate(bar, pressed);
            return 0;
        }
    }
}

LResult bar_proc(Hwnd bar, uint32_t message, WParam wparam, LParam lparam) {
    // Messages that arrive before create_menu_bar stores the state, such as those sent during
    // creation, go to the default procedure.
    State* s = menu_bar_state(bar);
    if (!s) return def_window_proc(bar, message, wparam, lparam);
    switch (message) {
        case WM_PAINT: {
            PaintDc paint(bar);
            paint_menu_bar(paint.dc(), *s, get_client_rect(bar).size());
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            return on_pointer(bar, *s, message, lparam);
        // Losing capture to another window cancels the press.
        case WM_CAPTURECHANGED:
            set_pressed(bar, *s, -1);
            return 0;
        case WM_ACTIVATE:
            // A tap on the bar activates it; the form stays the active window.
            if ((wparam & 0xFFFF) != 0 && is_window(s->owner) && is_enabled(s->owner))
                set_foreground_window(s->owner);
            return 0;
        case WM_SETTINGCHANGE:
            place(bar, *s);
            return 0;
        case SHCMBM_OVERRIDEKEY:
            // Only the Back key can be overridden; lparam holds the press flags in its low word
            // and the release flags in its high word.
            if (wparam != static_cast<WParam>(VK_TBACK)) return 0;
            s->back_override = static_cast<uint32_t>(lparam);
            return 1;
        case WM_DESTROY:
            // The owner is unsubclassed while s is still valid; after the erase, s dangles.
            unsubclass_owner(s->owner);
            bars().erase(bar);
            return 0;
        default:
            return def_window_proc(bar, message, wparam, lparam);
    }
}

bool register_bar_class() {
    // Computed once: a class that someone else already registered counts as success, and a failure
    // stays cached.
    static const bool registered =
        register_class({kMenuBarClass, 0, &bar_proc}) || class_exists(kMenuBarClass);
    return registered;
}

bool soft_key(WParam vk) {
    return vk == static_cast<WParam>(VK_F1) || vk == static_cast<WParam>(VK_F2);
}

// The Back key as the bar was asked to report it: WM_HOTKEY to the owner
// (key code in the high word, MOD_KEYUP on release), and the shell's own
// action unless the override asked for none.
bool back_key(Hwnd bar, State& s, bool down) {
    // The press uses the low half of the override and the release uses the high half; with no
    // override, the key is not consumed.
    const uint32_t flags = down ? (s.back_override & 0xFFFF) : (s.back_override >> 16);
    if (s.back_override == 0) return false;
    if (flags & SHMBOF_NOTIFY)
        post_message(s.owner, WM_HOTKEY, 0,
                     static_cast<LParam>((uint32_t{VK_TBACK} << 16) | (down ? 0 : MOD_KEYUP)));
    // The shell's back action runs on release only.
    if (!down && !(flags & SHMBOF_NODEFAULT)) shell_go_back();
    (void)bar;
    return true;
}

}  // namespace

// Null for any handle that is not a live bar.
MenuBarState* menu_bar_state(Hwnd bar) {
    auto it = bars().find(bar);
    return it == bars().end() ? nullptr : it->second.get();
}

bool menu_bar_owner_message(Hwnd bar, uint32_t message, WParam wparam, LParam lparam) {
    State* s = menu_bar_state(bar);
    if (!s) return false;
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP: {
            const bool down = message == WM_KEYDOWN;
            // Soft keys are consumed even when their button is unusable; a release activates only
            // if the same button is still pressed from the matching press.
            if (soft_key(wparam)) {
                const int index = nth_button(*s, wparam == static_cast<WParam>(VK_F1) ? 0 : 1);
                if (down) {
                    if (usable(*s, index)) set_pressed(bar, *s, index);
                } else if (s->pressed == index) {
                    set_pressed(bar, *s, -1);
                    activate(bar, index);
                }
                return true;
            }
            if (wparam == static_cast<WParam>(VK_BACK)) return back_key(bar, *s, down);
            return false;
        }
        case WM_ACTIVATE:
            // The bar's own brief activation (a tap on it) is no change for the form.
            if (static_cast<Hwnd>(static_cast<uint32_t>(lparam)) == bar) return true;
            // Each activation of the owner re-places the bar and raises it above the owner.
            if ((wparam & 0xFFFF) != 0) {
                place(bar, *s);
                bring_window_to_top(bar);
            }
            return false;
        default:
            return false;
    }
}

}  // namespace detail

using detail::menu_bar_state;

Hwnd create_menu_bar(Hwnd owner, int resource_id) {
    MenuBarTemplate t;
    // The owner must belong to the calling thread; a missing template or class gives no window.
    if (!is_window(owner) || window_thread(owner) != current_thread_id() ||
        !find_menu_bar_template(resource_id, t) || !detail::register_bar_class())
        return kNoWindow;
    // An owner keeps at most one bar; the old one is destroyed first.
    if (const Hwnd old = menu_bar_of(owner); !is_null(old)) destroy_window(old);
    WindowCreate create;
    create.class_name = kMenuBarClass;
    create.style = WS_POPUP;
    create.rect = detail::bar_place(owner);
    const Hwnd bar = create_window(create);
    if (is_null(bar)) return kNoWindow;
    auto state = std::make_unique<detail::MenuBarState>();
    state->owner = owner;
    state->layout = t.layout;
    // The state is stored only after creation, and must exist before any button is inserted.
    detail::bars()[bar] = std::move(state);
    for (std::size_t i = 0; i < t.buttons.size(); ++i) {
        menu_bar_insert(bar, static_cast<int>(i), t.buttons[i]);
        // The menu is found by command, so the first button with that command receives the
        // entries.
        if (PopupMenu* menu = menu_bar_button_menu(bar, t.buttons[i].command))
            for (const auto& [command, text] : t.menus[i]) menu->append_command(command, text);
    }
    detail::subclass_owner(owner, bar);
    show_window(bar, true);
    return bar;
}

bool menu_bar_delete_all(Hwnd bar) {
    detail::MenuBarState* s = menu_bar_state(bar);
    if (!s) return false;
    // Images are kept; only buttons and the press are reset.
    s->buttons.clear();
    s->pressed = -1;
    invalidate_rect(bar, nullptr);
    return true;
}

bool menu_bar_insert(Hwnd bar, int index, const MenuBarButton& button) {
    detail::MenuBarState* s = menu_bar_state(bar);
    if (!s) return false;
    detail::BarButton b{button, nullptr};
    if (button.style & BTNS_DROPDOWN) b.menu = std::make_shared<PopupMenu>();
    // Any index below 0 or past the end appends.
    const auto at = index < 0 || index > static_cast<int>(s->buttons.size())
                        ? s->buttons.end()
                        : s->buttons.begin() + index;
    s->buttons.insert(at, std::move(b));
    // Inserting shifts indices, so any press is dropped.
    s->pressed = -1;
    invalidate_rect(bar, nullptr);
    return true;
}

bool menu_bar_set_text(Hwnd bar, int command, std::u16string_view text) {
    detail::MenuBarState* s = menu_bar_state(bar);
    const int i = s ? detail::find_command(*s, command) : -1;
    if (i < 0) return false;
    s->buttons[i].button.text = std::u16string(text);
    invalidate_rect(bar, nullptr);
    return true;
}

bool menu_bar_set_state(Hwnd bar, int command, uint8_t state) {
    detail::MenuBarState* s = menu_bar_state(bar);
    const int i = s ? detail::find_command(*s, command) : -1;
    if (i < 0) return false;
    s->buttons[i].button.state = state;
    invalidate_rect(bar, nullptr);
    return true;
}

int menu_bar_add_bitmap(Hwnd bar, const Surface& strip, int count) {
    detail::MenuBarState* s = menu_bar_state(bar);
    // The strip holds count square images side by side; 64 × 16 with a count of 4 gives 16-pixel
    // images.
    if (!s || count <= 0 || strip.empty() || strip.width() % count != 0) return -1;
    const int size = strip.width() / count;
    // Later strips must use the same image size as the first.
    if (size != strip.height() || (s->image_count > 0 && size != s->image_size)) return -1;
    const int first = s->image_count;
    // A new list is built on white with the old images first; with 4 images already stored, adding
    // 2 makes it 96 wide and returns 4.
    Surface images(size * (first + count), size, kWhite);
    DeviceContext dc(images);
    if (first > 0) dc.bit_blt(Rect(0, 0, size * first, size), s->images, {0, 0});
    dc.bit_blt(Rect(size * first, 0, size * count, size), strip, {0, 0});
    s->images = std::move(images);
    s->image_size = size;
    s->image_count = first + count;
    invalidate_rect(bar, nullptr);
    return first;
}

int menu_bar_button_count(Hwnd bar) {
    const detail::MenuBarState* s = menu_bar_state(bar);
    return s ? static_cast<int>(s->buttons.size()) : 0;
}

std::optional<MenuBarButton> menu_bar_button(Hwnd bar, int index) {
    const detail::MenuBarState* s = menu_bar_state(bar);
    if (!s || index < 0 || index >= static_cast<int>(s->buttons.size())) return std::nullopt;
    // Returns a copy, not the stored button.
    return s->buttons[index].button;
}

PopupMenu* menu_bar_button_menu(Hwnd bar, int command) {
    detail::MenuBarState* s = menu_bar_state(bar);
    const int i = s ? detail::find_command(*s, command) : -1;
    return i < 0 ? nullptr : s->buttons[i].menu.get();
}

Hwnd menu_bar_of(Hwnd owner) {
    // Linear search; the first bar whose owner matches is returned.
    for (const auto& [bar, state] : detail::bars())
        if (state->owner == owner) return bar;
    return kNoWindow;
}

Hwnd menu_bar_owner(Hwnd bar) {
    const detail::MenuBarState* s = menu_bar_state(bar);
    return s ? s->owner : kNoWindow;
}

bool menu_bar_press(Hwnd bar, int n) {
    detail::MenuBarState* s = menu_bar_state(bar);
    const int index = s ? detail::nth_button(*s, n) : -1;
    // n counts non-separator buttons; an unusable one is refused.
    if (!s || !detail::usable(*s, index)) return false;
    detail::activate(bar, index);
    return true;
}

Rect menu_bar_button_rect(Hwnd bar, int index) {
    const detail::MenuBarState* s = menu_bar_state(bar);
    if (!s || index < 0 || index >= static_cast<int>(s->buttons.size())) return {};
    const Rect r = get_window_rect(bar);
    // The layout is in client coordinates; offsetting by the window's origin gives screen
    // coordinates, which drop_down uses to place its menu.
    return detail::layout_menu_bar(*s, r.size())[index].offset(r.x, r.y);
}

}  // namespace host
