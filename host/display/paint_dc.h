#pragma once
// Painting a window. Both contexts draw into the back store of the window's
// top-level window (a child at its offset, clipped to itself); the display
// composes the stores onto the screen and presents the change when the
// thread is next idle. User-interface thread only; the window must belong to
// the calling thread.
#include "host/gfx/device_context.h"
#include "host/window/message.h"

namespace host {

// begin_paint/end_paint of one window, inside its WM_PAINT: a DeviceContext
// onto the window's store, origin at the window's client (0,0), clipped to the
// invalid area. An invalid or foreign window gives a context onto an empty
// surface (drawing does nothing) and an empty rect().
class PaintDc {
public:
    explicit PaintDc(Hwnd hwnd);  // validates the window
    ~PaintDc();                   // ends painting; the display presents the change
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    DeviceContext& dc() { return dc_; }
    Rect rect() const { return rect_; }  // the area to paint, client coordinates

private:
    Hwnd hwnd_;
    Rect rect_;
    DeviceContext dc_;
};

// A direct DC onto the whole client area, outside WM_PAINT (the "Flicker"
// path paints this way). The window's invalid area is left as it is.
class WindowDc {
public:
    explicit WindowDc(Hwnd hwnd);
    ~WindowDc();  // presents the change
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    DeviceContext& dc() { return dc_; }

private:
    Hwnd hwnd_;
    DeviceContext dc_;
};

// A top-level window that keeps a whole copy of its client area of its own (a
// form's back buffer, repainted where invalid and copied whole onto the
// window) may lend that copy as the window's store: painting and the screen
// then use it, the window's pixels are held once, and the owner's copy onto
// the window is left out. `pixels` must be the window's size and stay where
// it is while lent; null ends the loan, and the window gets a store of its own
// again, blank until it is painted. True when the window took the loan; false
// (nothing changes) for a child, another thread's or an invalid window, or
// pixels of another size.
bool lend_window_store(Hwnd top, Surface* pixels);

}  // namespace host
