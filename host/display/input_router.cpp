#include "host/display/input_router.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "host/core/tick_count.h"
#include "host/display/display.h"
#include "host/display/key_state.h"
#include "host/display/keyboard.h"
#include "host/display/virtual_keys.h"
#include "host/display/window_store.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host::detail {
namespace {

using Kind = InputEvent::Kind;

constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;  // pixels at scale 1

bool own_window(Hwnd h) {
    return !is_null(h) && window_thread(h) == current_thread_id();
}

// The deepest visible, enabled child of `parent` under the point (client
// coordinates of parent, changed to those of the result). The last made
// child lies on top.
Hwnd child_under(Hwnd parent, Point& p) {
    Hwnd found = kNoWindow;
    enum_child_windows(parent, [&](Hwnd child) {
        if (is_visible(child) && is_enabled(child) && get_window_rect(child).contains(p))
            found = child;
        return true;
    });
    if (is_null(found)) return parent;
    const Rect r = get_window_rect(found);
    p = {p.x - r.x, p.y - r.y};
    return child_under(found, p);
}

// A window's client origin on the screen.
Point screen_origin(Hwnd h) {
    Point o;
    for (; !is_null(h); h = get_parent(h)) {
        const Rect r = get_window_rect(h);
        o.x += r.x;
        o.y += r.y;
    }
    return o;
}

// The top-most visible top-level window under the point.
Hwnd top_level_under(Point p) {
    const auto order = top_level_z_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (is_visible(*it) && get_window_rect(*it).contains(p)) return *it;
    return kNoWindow;
}

// The window keys go to: the focus, else the active form.
Hwnd key_target() {
    const Hwnd focus = get_focus();
    if (own_window(focus)) return focus;
    const Hwnd active = get_foreground_window();
    return own_window(active) ? active : kNoWindow;
}

LParam key_lparam(const InputEvent& e, bool down) {
    LParam l = 1;  // repeat count
    if (e.text_follows) l |= kKeyTextFollows;
    if (key_down(VK_SHIFT)) l |= kKeyShiftHeld;
    if (key_down(VK_CONTROL)) l |= kKeyCtrlHeld;
    if (key_down(VK_MENU)) l |= kKeyAltHeld;
    if (!down || e.repeat) l |= LParam{1} << 30;  // the key was down before
    if (!down) l |= LParam{1} << 31;
    return l;
}

}  // namespace

InputRouter::InputRouter() {
    set_last_input_kind(InputKind::none);
}

bool InputRouter::deliver(const InputEvent& e) {
    if (e.kind == Kind::key_down || e.kind == Kind::text)
        set_last_input_kind(InputKind::key);
    else if (e.kind == Kind::pointer_down || e.kind == Kind::pointer_up)
        set_last_input_kind(InputKind::pointer);
    switch (e.kind) {
        case Kind::pointer_down:
            pointer_down(e);
            return true;
        case Kind::pointer_up:
            pointer_up(e);
            return true;
        case Kind::pointer_move:
            pointer_move(e);
            return false;
        case Kind::key_down:
            key(e, true);
            return true;
        case Kind::key_up:
            key(e, false);
            return true;
        case Kind::text:
            text(e);
            return false;
        case Kind::resize:
            change_screen_size(e.size);
            return false;
        case Kind::close:
            close();
            return false;
        case Kind::focus_lost:
            focus_lost();
            return false;
        case Kind::expose:
            return false;
        case Kind::wheel:
            wheel(e);
            return false;
        case Kind::drop_file:
            drop_file(e);
            return false;
    }
    return false;
}

WParam InputRouter::button_flags() const {
    WParam f = 0;
    if (key_down(VK_LBUTTON)) f |= MK_LBUTTON;
    if (key_down(VK_RBUTTON)) f |= MK_LBUTTON | MK_RBUTTON;  // the right button is a held stylus
    if (key_down(VK_SHIFT)) f |= MK_SHIFT;
    if (key_down(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

Hwnd InputRouter::pointer_target(Point screen_point, Point& client) const {
    const Hwnd capture = get_capture();
    if (own_window(capture)) {
        const Point o = screen_origin(capture);
        client = {screen_point.x - o.x, screen_point.y - o.y};
        return capture;
    }
    const Hwnd top = top_level_under(screen_point);
    if (!own_window(top) || !is_enabled(top)) return kNoWindow;  // a disabled form takes nothing
    const Rect r = get_window_rect(top);
    client = {screen_point.x - r.x, screen_point.y - r.y};
    return child_under(top, client);
}

void InputRouter::pointer_down(const InputEvent& e) {
    pointer_ = e.point;
    if (key_down(VK_LBUTTON) || key_down(VK_RBUTTON)) {
        set_key_state(e.button == 2 ? VK_RBUTTON : VK_LBUTTON, true);
        return;  // the stylus is down already: a second button adds nothing
    }
    set_key_state(e.button == 2 ? VK_RBUTTON : VK_LBUTTON, true);
    if (is_null(get_capture())) {
        // The highest layer first.
        const std::vector<ScreenLayer*> layers = screen_layers();
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if ((*it)->press(e.point)) {
                layer_press_ = *it;
                return;
            }
        }
    }
    // Activation follows a click into a form.
    const Hwnd top = top_level_under(e.point);
    if (is_null(get_capture()) && own_window(top) && is_enabled(top) &&
        get_foreground_window() != top)
        set_foreground_window(top);
    Point client;
    const Hwnd target = pointer_target(e.point, client);
    if (is_null(target)) return;
    // A second press soon after, near the first, on the same window of a
    // class that asks for it, is a double click.
    const uint32_t now = static_cast<uint32_t>(monotonic_ms());
    const int slop = kDoubleClickSlop * std::max(1, screen_size().width / 240);
    const bool twice = dblclk_armed_ && target == last_down_window_ && e.button == 1 &&
                       now - last_down_time_ <= kDoubleClickMs &&
                       std::abs(e.point.x - last_down_point_.x) <= slop &&
                       std::abs(e.point.y - last_down_point_.y) <= slop &&
                       (get_class_style(target) & CS_DBLCLKS);
    dblclk_armed_ = !twice;
    last_down_window_ = target;
    last_down_point_ = e.point;
    last_down_time_ = now;
    post_message(target, twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, button_flags(),
                 make_lparam(client.x, client.y));
}

void InputRouter::pointer_up(const InputEvent& e) {
    pointer_ = e.point;
    const int vk = e.button == 2 ? VK_RBUTTON : VK_LBUTTON;
    if (!key_down(vk)) return;
    set_key_state(vk, false);
    if (key_down(VK_LBUTTON) || key_down(VK_RBUTTON)) return;  // the other button holds on
    if (layer_press_) {
        std::exchange(layer_press_, nullptr)->release(e.point);
        return;
    }
    Point client;
    const Hwnd target = pointer_target(e.point, client);
    if (!is_null(target))
        post_message(target, WM_LBUTTONUP, button_flags(), make_lparam(client.x, client.y));
}

void InputRouter::pointer_move(const InputEvent& e) {
    if (e.point == pointer_) return;
    pointer_ = e.point;
    if (layer_press_) {
        layer_press_->move(e.point);
        return;
    }
    Point client;
    const Hwnd target = pointer_target(e.point, client);
    if (!is_null(target))
        post_message(target, WM_MOUSEMOVE, button_flags(), make_lparam(client.x, client.y));
}

void InputRouter::wheel(const InputEvent& e) {
    pointer_ = e.point;
    if (e.notches == 0 || layer_press_) return;
    Point client;
    const Hwnd target = pointer_target(e.point, client);
    if (is_null(target)) return;
    // The turn is a signed 16-bit word: a fast spin is cut to what it holds.
    const int delta = std::clamp(e.notches * WHEEL_DELTA, -32768, 32767);
    const WParam wparam = static_cast<WParam>(static_cast<uint16_t>(delta)) << 16 | button_flags();
    post_message(target, WM_MOUSEWHEEL, wparam, make_lparam(client.x, client.y));
}

void InputRouter::key(const InputEvent& e, bool down) {
    if (e.vk <= 0 || e.vk > 0xFF) return;
    if (!down && !key_down(e.vk)) return;  // released a key pressed elsewhere
    if (down) set_key_state(e.vk, true);
    const Hwnd target = key_target();
    const bool alt = key_down(VK_MENU);
    const LParam lparam = key_lparam(e, down);
    if (!down) set_key_state(e.vk, false);
    if (is_null(target)) return;
    const uint32_t message =
        alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    post_message(target, message, static_cast<WParam>(e.vk), lparam);
}

void InputRouter::text(const InputEvent& e) {
    const Hwnd target = key_target();
    if (is_null(target)) return;
    for (char16_t c : e.text) post_message(target, WM_CHAR, c, 1);
}

void InputRouter::close() {
    // The desktop's close button closes the active form; with no form left
    // to close, the program ends.
    Hwnd form = get_foreground_window();
    if (!own_window(form)) {
        const auto order = top_level_z_order();
        form = order.empty() ? kNoWindow : order.back();
    }
    if (own_window(form))
        post_message(detail::top_level_of(form), WM_CLOSE, 0, 0);
    else
        post_quit_message(0);
}

void InputRouter::drop_file(const InputEvent& e) {
    // Handed over as a second copy hands over its command line: WM_COPYDATA
    // (data type 0) to the program's main window, its oldest visible
    // top-level window, whatever dialog is open above it.
    Hwnd main = kNoWindow;
    enum_process_windows([&](Hwnd h) {
        if (!own_window(h) || !is_visible(h)) return true;
        main = h;
        return false;
    });
    if (is_null(main) || e.text.empty()) return;
    CopyData data;
    data.size = static_cast<uint32_t>(e.text.size() * sizeof(char16_t));
    data.data = e.text.data();
    send_message(main, WM_COPYDATA, 0, reinterpret_cast<LParam>(&data));
}

void InputRouter::layer_removed(ScreenLayer* layer) {
    if (layer_press_ == layer) std::exchange(layer_press_, nullptr)->cancel();
}

void InputRouter::focus_lost() {
    // The press ends without a click: whoever held the pointer is told.
    if (layer_press_) std::exchange(layer_press_, nullptr)->cancel();
    clear_key_state();
    if (!is_null(get_capture())) release_capture();
}

}  // namespace host::detail
