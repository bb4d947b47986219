/*
 * Keeps a map from each top-level window to its back store surface. A store is made on demand at
 * the window's size, or lent by an owner as a view. The climb to the top-level window also gives
 * the offset a child paints at.
 */
#include "host/display/window_store.h"

#include <map>

#include "host/window/window.h"

namespace host::detail {
namespace {

std::map<Hwnd, Surface>& stores() {
    static std::map<Hwnd, Surface> all;
    return all;
}

Surface& empty_surface() {
    static Surface none;
    return none;
}

}  // namespace

// Taking client rects at the origin, a 200x50 child at (10,20) in a 100x100 parent gives offset
// (10,20) and visible (0,0,90,50), with its right part clipped.
bool top_level_of(Hwnd hwnd, Hwnd& top, Point& offset, Rect& visible) {
    if (!is_window(hwnd)) return false;
    Rect area = get_client_rect(hwnd);  // in the coordinates of `top` as it climbs
    offset = {};
    top = hwnd;
    // Each step up moves the origin and clips to the parent's client area.
    for (Hwnd parent = get_parent(top); !is_null(parent); parent = get_parent(top)) {
        const Rect r = get_window_rect(top);
        area = area.offset(r.x, r.y).intersect(get_client_rect(parent));
        offset.x += r.x;
        offset.y += r.y;
        top = parent;
    }
    visible = area.offset(-offset.x, -offset.y);
    return true;
}

Hwnd top_level_of(Hwnd hwnd) {
    Hwnd top = kNoWindow;
    Point offset;
    Rect visible;
    return top_level_of(hwnd, top, offset, visible) ? top : kNoWindow;
}

Surface& store_for(Hwnd top) {
    if (!is_window(top)) return empty_surface();
    const Size size = get_window_rect(top).size();
    Surface& store = stores()[top];
    // A size change drops the old contents, or a lent view, for a fresh owned surface cleared to
    // white.
    if (store.size() != size) store = Surface(size.width, size.height, kWhite);
    return store;
}

// Unlike store_for, this never creates or resizes, so a store left at an old size reads as absent.
const Surface* find_store(Hwnd top) {
    auto it = stores().find(top);
    if (it == stores().end() || it->second.size() != get_window_rect(top).size()) return nullptr;
    return &it->second;
}

bool lend_store(Hwnd top, Surface* pixels) {
    if (!is_window(top) || !is_null(get_parent(top))) return false;
    if (!pixels) {
        stores().erase(top);
        return true;
    }
    const Size size = get_window_rect(top).size();
    if (pixels->empty() || pixels->size() != size) return false;
    stores()[top] = Surface::view(pixels->row(0), size.width, size.height, pixels->pitch());
    return true;
}

void prune_stores() {
    std::erase_if(stores(), [](const auto& entry) { return !is_window(entry.first); });
}

}  // namespace host::detail
