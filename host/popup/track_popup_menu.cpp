/*
 * Runs a popup menu modally. track_popup_menu builds a MenuTracker, then a PopupSession that keeps
 * one popup window per open tracker level and holds the capture on the first one. It then pumps
 * the thread's messages until the tracker stops tracking. Each window's procedure finds its
 * LevelWindow through the window data set at WM_CREATE and forwards painting, keys and pointer
 * messages to the session, which feeds the tracker and then resyncs the windows with its levels.
 * Afterwards the session is destroyed, focus and foreground are restored, and the tracker's result
 * is returned.
 */
#include "host/popup/track_popup_menu.h"

#include <map>
#include <memory>
#include <vector>

#include "host/display/keyboard.h"
#include "host/display/paint_dc.h"
#include "host/popup/menu_painter.h"
#include "host/popup/menu_tracker.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace {

class PopupSession;

bool is_key(uint32_t m) {
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN ||
           m == WM_SYSKEYUP;
}

bool is_pointer(uint32_t m) {
    // A range test over the pointer messages; any message in it that pointer() has no case for is
    // ignored there.
    return m >= WM_MOUSEMOVE && m <= WM_RBUTTONUP;
}

void pointer(MenuTracker& tracker, const Message& msg) {
    // lparam holds coordinates relative to the receiving window, while the tracker works on the
    // screen, so they are converted first.
    const Point p = client_to_screen(msg.hwnd, {low_word(msg.lparam), high_word(msg.lparam)});
    switch (msg.message) {
        case WM_MOUSEMOVE:
            tracker.pointer_move(p);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            tracker.pointer_down(p);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            tracker.pointer_up(p);
            break;
        default:
            break;
    }
}

// What a level's window knows of itself (its window data).
struct LevelWindow {
    PopupSession* session;
    std::size_t level;
    Hwnd hwnd = kNoWindow;
};

class PopupSession {
public:
    PopupSession(MenuTracker& tracker, const DeviceFont* font) : tracker_(tracker), font_(font) {}
    ~PopupSession() {
        if (!windows_.empty() && get_capture() == windows_.front()->hwnd) release_capture();
        while (!windows_.empty()) {
            destroy_window(windows_.back()->hwnd);
            windows_.pop_back();
        }
    }

    // Makes one window per open level, placed on it, and repaints them.
    void sync_windows() {
        const auto& levels = tracker_.levels();
        while (windows_.size() > levels.size()) {
            destroy_window(windows_.back()->hwnd);
            windows_.pop_back();
        }
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // A missing window is created only for the next index, since i grows one at a time; a
            // failed creation has already dismissed the tracker, so the rest of the sync is
            // skipped.
            if (i == windows_.size() && !create(i)) return;
            const Hwnd hwnd = windows_[i]->hwnd;
            // A window is moved only when its rect differs, but every window is repainted, because
            // the highlight may have changed on any level.
            if (get_window_rect(hwnd) != levels[i].layout.rect)
                move_window(hwnd, levels[i].layout.rect);
            invalidate_rect(hwnd, nullptr);
        }
        if (!windows_.empty() && get_capture() != windows_.front()->hwnd)
            set_capture(windows_.front()->hwnd);
    }

    Hwnd first_window() const { return windows_.empty() ? kNoWindow : windows_.front()->hwnd; }

    bool owns(Hwnd hwnd) const {
        for (const auto& w : windows_)
            if (w->hwnd == hwnd) return true;
        return false;
    }

    void paint(const LevelWindow& w) {
        PaintDc pdc(w.hwnd);
        // A window may still be painted after its level closed but before sync_windows destroyed
        // it; this check keeps the index within the levels.
        if (w.level < tracker_.levels().size())
            paint_menu_level(pdc.dc(), tracker_.levels()[w.level], font_, tracker_.metrics());
    }

    void capture_lost(Hwnd new_capture) {
        // Capture passing between the session's own windows is not a dismissal; any other new
        // holder ends the menu.
        if (!owns(new_capture)) tracker_.dismiss();
    }

    // Keys and the stylus reach the first level's window (it has the focus
    // and the capture), whoever pumps the messages.
    void input(const Message& msg) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            tracker_.key_down(static_cast<int>(msg.wparam));
        } else if (is_pointer(msg.message)) {
            pointer(tracker_, msg);
        } else {
            return;
        }
        // Windows are resynced only while tracking; once the menu is chosen or dismissed, the loop
        // ends and the destructor removes them.
        if (tracker_.state() == MenuTracker::State::tracking) sync_windows();
    }

private:
    bool create(std::size_t level) {
        // The LevelWindow lives on the heap, so the pointer passed as create_param and kept as
        // window data stays valid while windows_ grows.
        auto w = std::make_unique<LevelWindow>(LevelWindow{this, level});
        WindowCreate c;
        c.class_name = kPopupMenuClass;
        c.style = WS_POPUP | WS_VISIBLE;
        c.rect = tracker_.levels()[level].layout.rect;
        c.create_param = w.get();
        w->hwnd = create_window(c);
        if (is_null(w->hwnd)) {
            tracker_.dismiss();
            return false;
        }
        windows_.push_back(std::move(w));
        return true;
    }

    MenuTracker& tracker_;
    const DeviceFont* font_;
    std::vector<std::unique_ptr<LevelWindow>> windows_;
};

LResult popup_window_proc(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_CREATE) {
        const auto* info = reinterpret_cast<const CreateInfo*>(lparam);
        // Messages that arrive before this find no data and fall through to the default procedure.
        set_window_data(hwnd, info->create_param);
        return 0;
    }
    auto* w = static_cast<LevelWindow*>(get_window_data(hwnd));
    if (w == nullptr) return def_window_proc(hwnd, message, wparam, lparam);
    switch (message) {
        case WM_PAINT:
            w->session->paint(*w);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            w->session->input({hwnd, message, wparam, lparam});
            return 0;
        case WM_CAPTURECHANGED:
            w->session->capture_lost(static_cast<Hwnd>(static_cast<uint32_t>(lparam)));
            return 0;
        default:
            return def_window_proc(hwnd, message, wparam, lparam);
    }
}

void register_popup_class() {
    if (class_exists(kPopupMenuClass)) return;
    register_class({kPopupMenuClass, 0, popup_window_proc});
}

}  // namespace

Point client_to_screen(Hwnd hwnd, Point point) {
    // Adds the origin of the window and of each ancestor in turn; for example, (5,5) in a window
    // at (100,40) whose parent sits at (0,20) becomes (105,65).
    for (Hwnd w = hwnd; is_window(w); w = get_parent(w)) {
        const Rect r = get_window_rect(w);
        point.x += r.x;
        point.y += r.y;
    }
    return point;
}

const DeviceFont* popup_menu_font() {
    // Fonts are kept per scale for the life of the process, so a change of scale adds a font and
    // leaves the ones already returned valid.
    static std::map<std::int32_t, std::unique_ptr<DeviceFont>> fonts;
    const std::int32_t scale = MenuMetrics::for_screen(screen_size(), nullptr).scale;
    auto& font = fonts[scale];
    if (!font) font = DeviceFont::create({-12 * scale, 400, false, false, u""});
    return font.get();
}

uint32_t track_popup_menu(const PopupMenu& menu, Point point, MenuHAlign h, MenuVAlign v,
                          Hwnd owner) {
    register_popup_class();
    const Hwnd foreground = get_foreground_window();
    const DeviceFont* font = popup_menu_font();
    MenuTracker tracker(menu, font, point, h, v, screen_size());
    if (last_input_kind() == InputKind::key) tracker.highlight_first();
    {
        PopupSession session(tracker, font);
        session.sync_windows();
        // The first window takes the focus so that key messages reach popup_window_proc.
        const Hwnd old_focus = set_focus(session.first_window());
        while (tracker.state() == MenuTracker::State::tracking) {
            Message msg;
            if (!get_message(msg)) {
                post_quit_message(static_cast<int>(msg.wparam));
                tracker.dismiss();
                break;
            }
            // Characters and key releases mean nothing to the menu.
            if (is_key(msg.message) && session.owns(msg.hwnd) && msg.message != WM_KEYDOWN &&
                msg.message != WM_SYSKEYDOWN)
                continue;
            // Everything else is dispatched as usual, including timers and painting for other
            // windows.
            dispatch_message(msg);
        }
        if (is_window(old_focus)) set_focus(old_focus);
    }
    // The owner gets the foreground back if it is a window; otherwise the window that was in the
    // foreground before the menu opened gets it.
    const Hwnd back = is_window(owner) ? owner : foreground;
    if (is_window(back) && get_foreground_window() != back) set_foreground_window(back);
    return tracker.result();
}

}  // namespace host
