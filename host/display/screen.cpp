/*
 * Composes the device screen and presents it: painting marks dirty areas, and a present repaints
 * them from the desktop colour, the screen layers and each visible top-level window's store in
 * z-order, then hands the area to the backend. wait_input presents, runs the idle task, then
 * merges injected input with the backend's events and hands each to the router until it asks to
 * stop.
 */
#include "host/display/screen.h"

#include "host/core/tick_count.h"
#include "host/display/screen_layer.h"
#include "host/display/window_store.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host::detail {
namespace {

constexpr Pixel kDesktop = rgb(0xD8, 0xDC, 0xE2);  // where no form covers the screen
constexpr uint64_t kFrameMs = 16;                  // presents at most this often while busy

}  // namespace

Screen::Screen(std::unique_ptr<DisplayBackend> backend) : backend_(std::move(backend)) {}

bool Screen::open(Size size, std::string& reason) {
    surface_ = Surface(size.width, size.height, kDesktop);
    if (surface_.empty()) {
        reason = "bad screen size";
        return false;
    }
    if (!backend_->open(size, reason)) return false;
    dirty_ = surface_.bounds();
    return true;
}

void Screen::follow_frame_buffer() {
    const Size size = surface_.size();
    Surface frame = backend_->frame_buffer(size);
    if (frame.empty()) {
        // With no frame buffer and a surface of its own already, nothing changes; a borrowed view
        // is replaced by an own surface in the desktop colour.
        if (!surface_borrowed_) return;
        surface_ = Surface(size.width, size.height, kDesktop);
        surface_borrowed_ = false;
    } else {
        // The same first row and pitch mean the same buffer as before, so no full redraw is
        // needed.
        if (surface_borrowed_ && frame.row(0) == surface_.row(0) &&
            frame.pitch() == surface_.pitch())
            return;
        surface_ = std::move(frame);
        surface_borrowed_ = true;
    }
    dirty_ = surface_.bounds();
}

void Screen::compose_area(const Rect& area) {
    DeviceContext dc(surface_);
    dc.set_clip(area);
    dc.fill_rect(area, kDesktop);
    const Size size = surface_.size();
    const std::vector<ScreenLayer*> layers = screen_layers();
    for (ScreenLayer* layer : layers) layer->paint_below(dc, size);
    // What is drawn over the windows, lowest first, until it is drawn.
    std::vector<ScreenLayer*> above = layers;
    for (Hwnd h : top_level_z_order()) {
        if (!is_visible(h)) continue;
        // A layer that names window h paints now, just before h, and leaves the list so it paints
        // once; those naming no window paint after the loop.
        std::erase_if(above, [&](ScreenLayer* layer) {
            if (!layer->beneath(h)) return false;
            layer->paint_above(dc, size);
            return true;
        });
        for (ScreenLayer* layer : layers) layer->paint_behind(dc, h, area);
        const Rect r = get_window_rect(h);
        if (const Surface* store = find_store(h))
            dc.bit_blt(r, *store, {});
        else
            dc.fill_rect(r, kWhite);  // not painted yet
    }
    for (ScreenLayer* layer : above) layer->paint_above(dc, size);
}

const Surface& Screen::compose() {
    follow_frame_buffer();
    layout_seen_ = window_layout_generation();
    prune_stores();
    compose_area(surface_.bounds());
    return surface_;
}

void Screen::mark_dirty(const Rect& area) {
    dirty_ = dirty_.unite(area.intersect(surface_.bounds()));
}

void Screen::present() {
    follow_frame_buffer();
    const uint64_t layout = window_layout_generation();
    // A new layout generation means windows may have moved or gone, so stale stores are pruned and
    // the whole screen is recomposed.
    if (layout != layout_seen_) {
        layout_seen_ = layout;
        prune_stores();
        dirty_ = surface_.bounds();
    }
    if (dirty_.empty()) return;
    const Rect area = dirty_;
    dirty_ = {};
    compose_area(area);
    backend_->present(surface_, area);
    last_present_ms_ = monotonic_ms();
}

void Screen::resize(Size size) {
    if (size == surface_.size()) return;
    surface_ = Surface(size.width, size.height, kDesktop);
    surface_borrowed_ = false;
    dirty_ = surface_.bounds();
    backend_->screen_resized(size);
}

void Screen::inject(const InputEvent& event, int delay_ms) {
    injected_.push(event, delay_ms);
    backend_->wake();  // a thread waiting for input looks at the queue again
}

int Screen::run_idle_task(int timeout_ms) {
    // The idle task runs only when set, when no injected input waits (delay -1) and when the
    // thread is idle; otherwise the caller's timeout stands.
    if (!idle_task_ || pending_input_delay() >= 0 || !thread_idle()) return timeout_ms;
    const int wait = idle_task_->on_idle();
    if (wait < 0) return timeout_ms;
    // A negative timeout means no limit: timeout -1 with wait 50 gives 50; timeout 20 with wait 50
    // gives 20.
    return timeout_ms < 0 ? wait : std::min(wait, timeout_ms);
}

bool Screen::next_event(InputEvent& out, int timeout_ms) {
    const uint64_t deadline = timeout_ms > 0 ? monotonic_ms() + timeout_ms : 0;
    for (;;) {
        if (injected_.take_due(out)) return true;
        // The backend's wait ends in time for injected input that comes due.
        const int due = injected_.next_delay();
        int wait = timeout_ms;
        if (timeout_ms > 0) {
            const uint64_t now = monotonic_ms();
            wait = deadline > now ? static_cast<int>(deadline - now) : 0;
        }
        // E.g. a remaining wait of 100 and an injected event due in 30 make the backend wait 30
        // ms.
        const bool cut = due > 0 && (wait < 0 || due < wait);
        if (backend_->wait_event(out, cut ? due : wait)) return true;
        // Timed out or woken: injected input may have come due meanwhile.
        if (injected_.next_delay() != 0) return false;
    }
}

void Screen::wait_input(int timeout_ms) {
    // A screen shown on demand (compose) is never presented here; a desktop
    // window shows each change when the thread is idle, or once a frame while
    // it is busy.
    if (backend_->presents_on_idle() &&
        (timeout_ms != 0 || monotonic_ms() - last_present_ms_ >= kFrameMs))
        present();
    if (timeout_ms != 0) timeout_ms = run_idle_task(timeout_ms);
    InputEvent event;
    // After the first event the wait is 0, so ready events are drained without blocking again.
    for (int wait = timeout_ms; next_event(event, wait); wait = 0) {
        if (event.kind == InputEvent::Kind::expose) {
            dirty_ = surface_.bounds();
            continue;
        }
        if (router_.deliver(event)) break;
    }
}

}  // namespace host::detail
