/*
 * Adapts the shell's chrome to the screen-layer interface. Each hook of one process-wide layer
 * forwards to the chrome painter's drawing and tap functions. When the screen is resized, windows
 * that exactly covered the old work area are moved to cover the new one.
 */
#include "host/shell/chrome_layer.h"

#include "host/shell/chrome.h"
#include "host/shell/chrome_painter.h"
#include "host/window/window.h"

namespace host::detail {
namespace {

class ChromeLayer final : public ScreenLayer {
public:
    void paint_below(DeviceContext& dc, Size screen) override { paint_menu_strip(dc, screen); }
    void paint_behind(DeviceContext& dc, Hwnd window, const Rect& area) override {
        paint_behind_window(dc, window, area);
    }
    void paint_above(DeviceContext& dc, Size screen) override { paint_top_bar(dc, screen); }

    bool press(Point p) override { return chrome_press(p); }
    void release(Point p) override { chrome_release(p); }
    void cancel() override { chrome_cancel(); }

    // Windows that filled the work area keep filling it (WM_SIZE), as the
    // shell does for maximised windows.
    void screen_resized(Size from, Size to) override {
        const Rect old_work = work_area_rect(from), work = work_area_rect(to);
        // Only a window whose rectangle equals the old work area exactly is moved; a window one
        // pixel off stays where it is.
        for (Hwnd h : top_level_z_order())
            if (get_window_rect(h) == old_work) move_window(h, work);
    }
};

}  // namespace

ScreenLayer& chrome_layer() {
    // Allocated once and never deleted, so the reference returned stays valid for the rest of the
    // process.
    static ChromeLayer* layer = new ChromeLayer;
    return *layer;
}

}  // namespace host::detail
