#include "host/display/paint_dc.h"

#include "host/display/screen.h"
#include "host/display/window_store.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace {

// The store a window paints into, with the context's origin and clip set
// (client coordinates, cut to `area`); an empty surface when the window is
// not the calling thread's.
Surface& target(Hwnd hwnd, const Rect& area, Point& origin, Rect& clip) {
    static Surface none;
    Hwnd top;
    Rect visible;
    if (window_thread(hwnd) != current_thread_id() ||
        !detail::top_level_of(hwnd, top, origin, visible))
        return none;
    clip = visible.intersect(area);
    return detail::store_for(top);
}

DeviceContext make_dc(Hwnd hwnd, const Rect& area) {
    Point origin;
    Rect clip;
    DeviceContext dc(target(hwnd, area, origin, clip));
    dc.set_origin(origin);
    dc.set_clip(clip);
    return dc;
}

// After a window painted `area` (client coordinates): the screen shows it
// when idle, and children on it paint again on top of what the parent drew.
void painted(Hwnd hwnd, const Rect& area) {
    if (area.empty()) return;
    Hwnd top;
    Point offset;
    Rect visible;
    if (!detail::top_level_of(hwnd, top, offset, visible)) return;
    if (detail::Screen* screen = detail::current_screen()) {
        const Rect on_top = visible.intersect(area).offset(offset.x, offset.y);
        const Rect top_rect = get_window_rect(top);
        screen->mark_dirty(on_top.offset(top_rect.x, top_rect.y));
    }
    enum_child_windows(hwnd, [&](Hwnd child) {
        if (!is_visible(child)) return true;
        const Rect r = get_window_rect(child);
        const Rect overlap = r.intersect(area).offset(-r.x, -r.y);
        if (!overlap.empty()) invalidate_rect(child, &overlap);
        return true;
    });
}

}  // namespace

PaintDc::PaintDc(Hwnd hwnd) : hwnd_(hwnd), rect_(begin_paint(hwnd)), dc_(make_dc(hwnd, rect_)) {
    if (dc_.surface().empty()) rect_ = {};
}

PaintDc::~PaintDc() {
    painted(hwnd_, rect_);
}

bool lend_window_store(Hwnd top, Surface* pixels) {
    return window_thread(top) == current_thread_id() && detail::lend_store(top, pixels);
}

WindowDc::WindowDc(Hwnd hwnd) : hwnd_(hwnd), dc_(make_dc(hwnd, get_client_rect(hwnd))) {}

WindowDc::~WindowDc() {
    if (!dc_.surface().empty()) painted(hwnd_, get_client_rect(hwnd_));
}

}  // namespace host
