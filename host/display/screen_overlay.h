#pragma once
// A piece of the shell drawn over the forms that takes its own presses
// without activating anything or moving the keyboard focus (the input
// panel). The display paints it over the windows (below those it names, such
// as popup menus) and below the top bar, and offers it every press that no
// capture claims before the forms see it.
// One overlay at a time. Internal to host/. UI thread.
#include "host/gfx/device_context.h"
#include "host/window/message.h"

namespace host::detail {

class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    // Paints its part of the screen (screen pixels; the context is clipped to
    // what is being composed).
    virtual void paint(DeviceContext& dc, Size screen) = 0;
    // True for a top-level window that lies above the overlay (it is painted
    // beneath the first such window in z-order, and the windows above it).
    virtual bool beneath(Hwnd) const { return false; }
    // A press at a screen point: true when the overlay takes it; then the
    // moves and the release of that press go to it alone.
    virtual bool press(Point p) = 0;
    virtual void move(Point p) = 0;
    virtual void release(Point p) = 0;
    // The press it took ends without a release (the desktop window lost the focus).
    virtual void cancel() = 0;
};

inline ScreenOverlay*& screen_overlay_slot() {
    static ScreenOverlay* overlay = nullptr;
    return overlay;
}
// The overlay in place, or null.
inline ScreenOverlay* screen_overlay() {
    return screen_overlay_slot();
}
// Installs an overlay (null removes it); the caller keeps it alive while installed.
inline void set_screen_overlay(ScreenOverlay* overlay) {
    screen_overlay_slot() = overlay;
}

}  // namespace host::detail
