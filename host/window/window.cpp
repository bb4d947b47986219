/*
 * Keeps window classes and window records in the shared WindowSystem and implements creation,
 * destruction, parents, styles, geometry, visibility, focus, capture and activation on them.
 * Functions take ws.lock only to read or change records, and call window procedures or
 * send_message after releasing it, since a procedure may call back into these functions. Changes
 * that affect what is drawn or listed call layout_changed; window_layout_generation reports
 * ws.layout_changes. Handles with the high bit set name windows of other processes and are passed
 * to host::remote by is_window, the name and title getters, enum_windows and
 * set_foreground_window.
 */
#include "host/window/window.h"

#include <algorithm>

#include "host/core/text.h"
#include "host/window/message_queue.h"
#include "host/window/remote_windows.h"
#include "host/window/window_system.h"

namespace host {

using detail::ClassRecord;
using detail::ThreadQueue;
using detail::WindowRecord;
using detail::WindowSystem;

namespace {

// Goes through uint32_t so the handle is zero-extended, the form WM_KILLFOCUS, WM_SETFOCUS,
// WM_CAPTURECHANGED and WM_ACTIVATE carry.
WParam as_param(Hwnd hwnd) {
    return static_cast<WParam>(static_cast<uint32_t>(hwnd));
}

// Runs f on the window's record under the lock; fallback when there is none.
template <typename F, typename R>
R with_window(Hwnd hwnd, R fallback, F f) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    WindowRecord* w = ws.window(hwnd);
    return w ? f(*w) : fallback;
}

}  // namespace

// Classes are keyed by the lower-case name, so names differing only in case clash; emplace keeps
// the first, and a duplicate returns false. The record keeps the name as given.
bool register_class(const WindowClass& window_class) {
    if (!window_class.proc || window_class.name.empty()) return false;
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    return ws.classes
        .emplace(to_lower(window_class.name),
                 ClassRecord{window_class.name, window_class.style, window_class.proc})
        .second;
}

// Refused while any window, even one being destroyed, uses the class; class names compare without
// case.
bool unregister_class(std::u16string_view name) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    const std::u16string key = to_lower(name);
    for (const auto& [handle, w] : ws.windows)
        if (to_lower(w.class_name) == key) return false;
    return ws.classes.erase(key) > 0;
}

bool class_exists(std::u16string_view name) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    return ws.classes.count(to_lower(name)) != 0;
}

// Builds the record under the lock, then sends WM_CREATE outside it; an answer of -1 destroys the
// window and returns kNoWindow.
Hwnd create_window(const WindowCreate& create) {
    WindowSystem& ws = WindowSystem::get();
    Hwnd hwnd;
    Rect rect = create.rect;
    {
        std::lock_guard guard(ws.lock);
        auto cls = ws.classes.find(to_lower(create.class_name));
        if (cls == ws.classes.end()) return kNoWindow;
        if (!is_null(create.parent) && !ws.window(create.parent)) return kNoWindow;
        // The window belongs to the calling thread, whose queue later receives its messages.
        ThreadQueue& q = ws.own_queue();
        // CW_USEDEFAULT in x places the window at 0,0; in width it fills the screen, so on a 1280
        // x 800 screen it becomes 1280 x 800.
        if (rect.x == CW_USEDEFAULT) rect.x = rect.y = 0;
        if (rect.width == CW_USEDEFAULT)
            rect.width = ws.screen.width, rect.height = ws.screen.height;
        hwnd = static_cast<Hwnd>(ws.next_handle++);
        WindowRecord record{};
        record.hwnd = hwnd;
        record.thread = q.thread;
        record.class_name = cls->second.name;
        record.proc = cls->second.proc;
        record.title = create.title;
        record.parent = create.parent;
        record.style = create.style;
        record.ex_style = create.ex_style;
        record.rect = rect;
        record.class_style = cls->second.style;
        ws.windows.emplace(static_cast<uint32_t>(hwnd), std::move(record));
        // Only top-level windows enter z_order, at the back, which is the top.
        if (is_null(create.parent)) ws.z_order.push_back(hwnd);
        ws.layout_changed();
    }
    // info points into create, which outlives the WM_CREATE call.
    CreateInfo info{create.create_param, create.parent,      rect,
                    create.style,        &create.class_name, &create.title};
    if (detail::call_window_proc(hwnd, WM_CREATE, 0, reinterpret_cast<LParam>(&info)) == -1) {
        destroy_window(hwnd);
        return kNoWindow;
    }
    // A visible window starts wholly invalid, so it gets a first WM_PAINT.
    if (create.style & WS_VISIBLE) invalidate_rect(hwnd, nullptr);
    if (is_null(create.parent)) remote::start_listening();  // other processes may look for it
    return hwnd;
}

namespace {

// The top-most visible, enabled top-level window of the thread other than
// `except` (lock held).
Hwnd next_active(WindowSystem& ws, ThreadId thread, Hwnd except) {
    // Walks from the top of the stacking order down.
    for (auto it = ws.z_order.rbegin(); it != ws.z_order.rend(); ++it) {
        const WindowRecord* w = ws.window(*it);
        if (*it == except || !w || w->destroying || w->thread != thread) continue;
        if ((w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) return *it;
    }
    return kNoWindow;
}

// A child's area in its parent's client coordinates must be painted again
// when the child moves or hides (it drew into the parent's pixels).
void repaint_under_child(Hwnd parent, const Rect& area) {
    if (!is_null(parent) && !area.empty()) invalidate_rect(parent, &area);
}

}  // namespace

// Works in two locked phases around the messages: the first marks the window as destroying, so a
// second call returns false and listings skip it, and clears focus, capture and foreground; the
// second erases it after WM_DESTROY has reached it and its children.
bool destroy_window(Hwnd hwnd) {
    WindowSystem& ws = WindowSystem::get();
    std::vector<Hwnd> children;
    Hwnd lost_capture = kNoWindow;
    bool was_active = false;
    Hwnd parent = kNoWindow;
    Rect area;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.window(hwnd);
        // Only the owning thread may destroy a window; any other caller gets false.
        if (!w || w->destroying || w->thread != current_thread_id()) return false;
        w->destroying = true;
        for (auto& [handle, other] : ws.windows)
            if (other.parent == hwnd) children.push_back(other.hwnd);
        ThreadQueue& q = ws.own_queue();
        if (q.focus == hwnd) q.focus = kNoWindow;
        if (q.capture == hwnd) lost_capture = hwnd, q.capture = kNoWindow;
        if (ws.foreground == hwnd) ws.foreground = kNoWindow, was_active = true;
        parent = w->parent;
        if (w->style & WS_VISIBLE) area = w->rect;
        ws.layout_changed();
    }
    if (!is_null(lost_capture)) detail::call_window_proc(hwnd, WM_CAPTURECHANGED, 0, 0);
    detail::call_window_proc(hwnd, WM_DESTROY, 0, 0);
    // Children are destroyed after the parent's WM_DESTROY; a child of another thread refuses, so
    // it stays and loses its parent below.
    for (Hwnd child : children) destroy_window(child);
    Hwnd next = kNoWindow;
    {
        std::lock_guard guard(ws.lock);
        ThreadQueue& q = ws.own_queue();
        std::erase_if(q.timers, [&](const detail::Timer& t) { return t.hwnd == hwnd; });
        // Children of another thread lose their parent rather than dangle.
        for (auto& [handle, other] : ws.windows)
            if (other.parent == hwnd) other.parent = kNoWindow;
        ws.windows.erase(static_cast<uint32_t>(hwnd));
        std::erase(ws.z_order, hwnd);
        // The next window is activated only if nothing set a new foreground while the messages
        // ran.
        if (was_active && is_null(ws.foreground)) next = next_active(ws, q.thread, hwnd);
    }
    repaint_under_child(parent, area);
    // Outside the lock, since set_foreground_window sends WM_ACTIVATE.
    if (!is_null(next)) set_foreground_window(next);
    return true;
}

bool is_window(Hwnd hwnd) {
    // A remote handle counts as a window as long as the table from the last listing holds it.
    if (remote::is_remote(hwnd)) return remote::info(hwnd).has_value();
    return with_window(hwnd, false, [](WindowRecord&) { return true; });
}

ThreadId window_thread(Hwnd hwnd) {
    return with_window(hwnd, ThreadId{0}, [](WindowRecord& w) { return w.thread; });
}

Hwnd get_parent(Hwnd hwnd) {
    return with_window(hwnd, kNoWindow, [](WindowRecord& w) { return w.parent; });
}

// Changes the parent and the stacking list but sends no message and repaints nothing.
bool set_parent(Hwnd hwnd, Hwnd parent) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    WindowRecord* w = ws.window(hwnd);
    if (!w || (!is_null(parent) && !ws.window(parent))) return false;
    // Walks up from the new parent; meeting hwnd means the change would close a loop. With A the
    // parent of B, set_parent(A, B) walks B, then A, and returns false.
    for (Hwnd p = parent; !is_null(p); p = ws.window(p) ? ws.window(p)->parent : kNoWindow)
        if (p == hwnd) return false;  // no cycles
    // A window that becomes a child leaves the stacking order; one that becomes top-level goes on
    // top.
    if (is_null(w->parent) && !is_null(parent)) std::erase(ws.z_order, hwnd);
    if (!is_null(w->parent) && is_null(parent)) ws.z_order.push_back(hwnd);
    w->parent = parent;
    ws.layout_changed();
    return true;
}

std::u16string get_class_name(Hwnd hwnd) {
    // Remote names come from the last listing; an unknown handle gives an empty text.
    if (remote::is_remote(hwnd)) return remote::info(hwnd).value_or(remote::Info{}).class_name;
    return with_window(hwnd, std::u16string(), [](WindowRecord& w) { return w.class_name; });
}

std::u16string get_window_text(Hwnd hwnd) {
    if (remote::is_remote(hwnd)) return remote::info(hwnd).value_or(remote::Info{}).title;
    return with_window(hwnd, std::u16string(), [](WindowRecord& w) { return w.title; });
}

bool set_window_text(Hwnd hwnd, std::u16string_view text) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    WindowRecord* w = ws.window(hwnd);
    if (!w) return false;
    w->title = text;
    ws.layout_changed();  // the top bar shows the active window's title
    return true;
}

uint32_t get_class_style(Hwnd hwnd) {
    return with_window(hwnd, 0u, [](WindowRecord& w) { return w.class_style; });
}

uint32_t get_window_style(Hwnd hwnd) {
    return with_window(hwnd, 0u, [](WindowRecord& w) { return w.style; });
}

void set_window_style(Hwnd hwnd, uint32_t style) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    if (WindowRecord* w = ws.window(hwnd)) {
        w->style = style;
        ws.layout_changed();
    }
}

WindowProc get_window_proc(Hwnd hwnd) {
    return with_window(hwnd, WindowProc{nullptr}, [](WindowRecord& w) { return w.proc; });
}

// A null proc changes nothing and returns null; otherwise the previous procedure is returned. An
// invalid window also gives null.
WindowProc set_window_proc(Hwnd hwnd, WindowProc proc) {
    return with_window(hwnd, WindowProc{nullptr}, [&](WindowRecord& w) {
        WindowProc old = w.proc;
        if (proc) w.proc = proc;
        return proc ? old : WindowProc{nullptr};
    });
}

void* get_window_data(Hwnd hwnd) {
    return with_window(hwnd, static_cast<void*>(nullptr), [](WindowRecord& w) { return w.data; });
}

void set_window_data(Hwnd hwnd, void* data) {
    with_window(hwnd, false, [&](WindowRecord& w) {
        w.data = data;
        return true;
    });
}

Rect get_window_rect(Hwnd hwnd) {
    return with_window(hwnd, Rect{}, [](WindowRecord& w) { return w.rect; });
}

// The client area is the whole window at the origin; there is no frame.
Rect get_client_rect(Hwnd hwnd) {
    return with_window(hwnd, Rect{},
                       [](WindowRecord& w) { return Rect(0, 0, w.rect.width, w.rect.height); });
}

// Messages follow the update: the parent repaints under the old area, WM_MOVE carries the new
// position and WM_SIZE the new size, then a resized visible window is wholly invalid.
bool move_window(Hwnd hwnd, const Rect& rect) {
    WindowSystem& ws = WindowSystem::get();
    Rect old;
    bool visible = false;
    Hwnd parent = kNoWindow;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.window(hwnd);
        if (!w) return false;
        old = w->rect;
        w->rect = rect;
        if (old.size() != rect.size() && w->invalid)
            w->invalid = w->invalid->intersect(Rect({}, rect.size()));
        visible = (w->style & WS_VISIBLE) != 0;
        parent = w->parent;
        if (old != rect) ws.layout_changed();
    }
    if (visible && old != rect) repaint_under_child(parent, old);
    if (old.position() != rect.position())
        send_message(hwnd, WM_MOVE, 0, make_lparam(rect.x, rect.y));
    if (old.size() != rect.size()) {
        send_message(hwnd, WM_SIZE, 0, make_lparam(rect.width, rect.height));
        if (visible) invalidate_rect(hwnd, nullptr);
    }
    return true;
}

// Returns true also when nothing changed; WM_SHOWWINDOW and repainting happen only on a change.
bool show_window(Hwnd hwnd, bool show) {
    bool changed = false;
    if (!with_window(hwnd, false, [&](WindowRecord& w) {
            const bool was = (w.style & WS_VISIBLE) != 0;
            changed = was != show;
            w.style = show ? (w.style | WS_VISIBLE) : (w.style & ~WS_VISIBLE);
            if (changed) WindowSystem::get().layout_changed();  // lock held
            return true;
        }))
        return false;
    if (!changed) return true;
    send_message(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if (show) invalidate_rect(hwnd, nullptr);
    // The parent and rect are read again after WM_SHOWWINDOW, so a move made while it was handled
    // is the area repainted.
    if (!show) repaint_under_child(get_parent(hwnd), get_window_rect(hwnd));
    return true;
}

bool is_visible(Hwnd hwnd) {
    return with_window(hwnd, false, [](WindowRecord& w) { return (w.style & WS_VISIBLE) != 0; });
}

// WM_ENABLE goes out only when the state changed; enabling does not count as a layout change.
bool enable_window(Hwnd hwnd, bool enable) {
    bool changed = false;
    if (!with_window(hwnd, false, [&](WindowRecord& w) {
            const bool was = !(w.style & WS_DISABLED);
            changed = was != enable;
            w.style = enable ? (w.style & ~WS_DISABLED) : (w.style | WS_DISABLED);
            return true;
        }))
        return false;
    if (changed) send_message(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return true;
}

bool is_enabled(Hwnd hwnd) {
    return with_window(hwnd, false, [](WindowRecord& w) { return !(w.style & WS_DISABLED); });
}

namespace {

// kNoWindow lists top-level windows; windows being destroyed are skipped.
std::vector<Hwnd> list_windows(Hwnd parent) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    std::vector<Hwnd> list;
    for (const auto& [handle, w] : ws.windows)
        if (w.parent == parent && !w.destroying) list.push_back(w.hwnd);
    return list;
}

}  // namespace

// From bottom to top, leaving out windows being destroyed.
std::vector<Hwnd> top_level_z_order() {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    std::vector<Hwnd> list;
    for (Hwnd h : ws.z_order)
        if (const WindowRecord* w = ws.window(h); w && !w->destroying) list.push_back(h);
    return list;
}

bool bring_window_to_top(Hwnd hwnd) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    auto it = std::find(ws.z_order.begin(), ws.z_order.end(), hwnd);
    if (it == ws.z_order.end()) return false;
    // A window already on top causes no layout change.
    if (it + 1 != ws.z_order.end()) {
        ws.z_order.erase(it);
        ws.z_order.push_back(hwnd);
        ws.layout_changed();
    }
    return true;
}

uint64_t window_layout_generation() {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    return ws.layout_changes;
}

// Works on a snapshot; windows destroyed by an earlier callback are skipped, and a false answer
// stops the walk.
void enum_process_windows(const std::function<bool(Hwnd)>& callback) {
    for (Hwnd h : list_windows(kNoWindow))
        if (is_window(h) && !callback(h)) return;
}

// Windows of this process come first, then those of every other process; reaching them contacts
// each one and refreshes the remote table. go_on tells a stop by the callback from the end of the
// list.
void enum_windows(const std::function<bool(Hwnd)>& callback) {
    bool go_on = true;
    enum_process_windows([&](Hwnd h) { return go_on = callback(h); });
    if (!go_on) return;
    for (Hwnd h : remote::list())
        if (!callback(h)) return;
}

// kNoWindow names no parent here, so top-level windows are not listed through this call.
void enum_child_windows(Hwnd parent, const std::function<bool(Hwnd)>& callback) {
    if (is_null(parent)) return;
    for (Hwnd h : list_windows(parent))
        if (is_window(h) && !callback(h)) return;
}

// The class compares without case and the title, when given, exactly; the first match wins, and
// other processes are asked only when no window here matches.
Hwnd find_window(std::u16string_view class_name, const std::u16string* title) {
    Hwnd found = kNoWindow;
    const std::u16string wanted = to_lower(class_name);
    enum_windows([&](Hwnd h) {
        if (to_lower(get_class_name(h)) != wanted || (title && get_window_text(h) != *title))
            return true;
        found = h;
        return false;
    });
    return found;
}

// Only a window of the calling thread, or kNoWindow to clear, is accepted. Setting the current
// focus again sends nothing; otherwise the old window gets WM_KILLFOCUS naming the new one and the
// new one WM_SETFOCUS naming the old.
Hwnd set_focus(Hwnd hwnd) {
    WindowSystem& ws = WindowSystem::get();
    Hwnd old;
    {
        std::lock_guard guard(ws.lock);
        ThreadQueue& q = ws.own_queue();
        if (!is_null(hwnd)) {
            WindowRecord* w = ws.window(hwnd);
            if (!w || w->thread != q.thread) return kNoWindow;
        }
        old = q.focus;
        if (old == hwnd) return old;
        q.focus = hwnd;
    }
    if (!is_null(old)) send_message(old, WM_KILLFOCUS, as_param(hwnd), 0);
    if (!is_null(hwnd)) send_message(hwnd, WM_SETFOCUS, as_param(old), 0);
    return old;
}

Hwnd get_focus() {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    return ws.own_queue().focus;
}

// An invalid window, kNoWindow included, is refused with kNoWindow; clearing goes through
// release_capture. Capturing the same window again sends nothing.
Hwnd set_capture(Hwnd hwnd) {
    WindowSystem& ws = WindowSystem::get();
    Hwnd old;
    {
        std::lock_guard guard(ws.lock);
        ThreadQueue& q = ws.own_queue();
        WindowRecord* w = ws.window(hwnd);
        if (!w || w->thread != q.thread) return kNoWindow;
        old = q.capture;
        q.capture = hwnd;
    }
    if (!is_null(old) && old != hwnd)
        send_message(old, WM_CAPTURECHANGED, 0, static_cast<LParam>(as_param(hwnd)));
    return old;
}

// Always true; WM_CAPTURECHANGED goes out only when some window had the capture.
bool release_capture() {
    WindowSystem& ws = WindowSystem::get();
    Hwnd old;
    {
        std::lock_guard guard(ws.lock);
        ThreadQueue& q = ws.own_queue();
        old = q.capture;
        q.capture = kNoWindow;
    }
    if (!is_null(old)) send_message(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

Hwnd get_capture() {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    return ws.own_queue().capture;
}

// The foreground is one value for the whole process. The window is raised even when it is already
// the foreground, and WM_ACTIVATE goes first to the old window with 0, then to the new one with 1.
bool set_foreground_window(Hwnd hwnd) {
    if (remote::is_remote(hwnd)) return remote::set_foreground(hwnd);
    WindowSystem& ws = WindowSystem::get();
    Hwnd old;
    {
        std::lock_guard guard(ws.lock);
        WindowRecord* w = ws.window(hwnd);
        if (!w || w->destroying) return false;
        // A foreground handle whose window is gone counts as none.
        old = ws.window(ws.foreground) ? ws.foreground : kNoWindow;
        ws.foreground = hwnd;
        ws.layout_changed();
    }
    bring_window_to_top(hwnd);
    if (old == hwnd) return true;
    if (!is_null(old)) send_message(old, WM_ACTIVATE, 0, static_cast<LParam>(as_param(hwnd)));
    // The new window may have been destroyed by the old one's answer.
    if (get_foreground_window() == hwnd)
        send_message(hwnd, WM_ACTIVATE, 1, static_cast<LParam>(as_param(old)));
    return true;
}

Hwnd get_foreground_window() {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    return ws.window(ws.foreground) ? ws.foreground : kNoWindow;
}

Size screen_size() {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    return ws.screen;
}

// Only later CW_USEDEFAULT sizes use the new size; existing windows are not moved.
void set_screen_size(Size size) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard guard(ws.lock);
    ws.screen = size;
}

}  // namespace host
