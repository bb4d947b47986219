#pragma once
// The back stores of the top-level windows: one surface per top-level window,
// the size of the window, which painting fills and the display composes.
// Children paint into their top-level window's store at their offset. Kept
// apart from the display, so that windows paint the same with or without an
// open screen. UI thread.
#include "host/gfx/surface.h"
#include "host/window/message.h"

namespace host::detail {

// The top-level ancestor of a window (itself for a top-level window), the
// window's client origin inside it and the part of its client area its
// ancestors leave visible (in its client coordinates); false for an invalid
// window. The one climb to the top for the display and the input router.
bool top_level_of(Hwnd hwnd, Hwnd& top, Point& offset, Rect& visible);
// The top-level ancestor alone; no window for an invalid one.
Hwnd top_level_of(Hwnd hwnd);

// The store of a top-level window, made or resized (cleared to white) to the
// window's size; an empty surface for an invalid window.
Surface& store_for(Hwnd top);
// The store when it exists with the window's size, else null (never painted).
const Surface* find_store(Hwnd top);
// Makes `pixels` the store of a top-level window of its size (a view: the
// owner keeps them alive), or with null forgets the store; false for a child,
// an invalid window or another size (lend_window_store in paint_dc.h).
bool lend_store(Hwnd top, Surface* pixels);
// Forgets the stores of windows that are gone.
void prune_stores();

}  // namespace host::detail
