#pragma once
// A piece of the device screen that is no window: the display draws it into
// the composed screen around the windows, and offers it every press that no
// capture claims before any form sees it, so that it takes its own taps
// without activating anything or moving the keyboard focus. The shell's
// chrome (the top bar, the menu strip, the dimming beneath a modal window)
// and the input panel are such layers.
//
// Layers stand in one list for the process: a higher one is drawn over a
// lower one and is offered a press first. A layer is registered by the part
// of the host that owns it, which keeps it alive while it is in the list.
// Internal to host/. UI thread.
#include <vector>

#include "host/gfx/device_context.h"
#include "host/window/message.h"

namespace host::detail {

class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;

    // Drawing, in screen pixels; the context is clipped to what is being
    // composed. Below the windows:
    virtual void paint_below(DeviceContext&, Size /*screen*/) {}
    // Just before each visible top-level window is drawn (`area` is what is
    // being composed):
    virtual void paint_behind(DeviceContext&, Hwnd, const Rect& /*area*/) {}
    // Over the windows: beneath the first top-level window in z-order that
    // beneath() names (and so beneath the windows above it too), else over
    // them all.
    virtual void paint_above(DeviceContext&, Size /*screen*/) {}
    virtual bool beneath(Hwnd) const { return false; }

    // A press at a screen point: true when the layer takes it; then the moves
    // and the release of that press go to it alone.
    virtual bool press(Point) { return false; }
    virtual void move(Point) {}
    virtual void release(Point) {}
    // The press it took ends without a release (the desktop window lost the
    // focus, or the layer left the list).
    virtual void cancel() {}

    // The screen's size changed (the window system has the new size; the
    // windows are still where they were).
    virtual void screen_resized(Size /*from*/, Size /*to*/) {}
};

// Where a layer stands: panels (the input panel) lie over the forms, the
// shell's bars over the panels.
enum class LayerLevel { panel, bars };

// Adds a layer at the top of its level; adding it again changes nothing.
void add_screen_layer(ScreenLayer* layer, LayerLevel level);
// Takes a layer out of the list (a press it holds is cancelled first).
void remove_screen_layer(ScreenLayer* layer);
// The layers, lowest first.
std::vector<ScreenLayer*> screen_layers();

}  // namespace host::detail
