#pragma once
// What a display backend does: present pixels, hand over the input of the
// person at it, and reach the desktop it shows on (cursor, window icon,
// clipboard). The queue, timers, painting, composition, the program's own
// (injected) input and input routing stay in host/display; the two backends
// (sdl/, headless/) run under the same code, and only the factory
// (backend_factory.cpp) knows which one runs. Called on the display's thread,
// except wake().
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/display/cursor.h"
#include "host/display/display.h"
#include "host/display/input_event.h"
#include "host/gfx/surface.h"

namespace host::detail {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // The part of opening that shows nothing (loading libraries, connecting
    // to the window system, its input method), which may run before the
    // program knows it will show anything, on another thread than the
    // display's; open() does what is left (all of it without this). False
    // with a reason. The default has nothing to prepare.
    virtual bool prepare(std::string& reason) {
        (void)reason;
        return true;
    }
    // Opens the backend for a screen of the given size; false with a reason.
    virtual bool open(Size screen, std::string& reason) = 0;
    // What TUNELATHE_DISPLAY names it by (display_kind()).
    virtual DisplayKind kind() const = 0;
    // True when what the screen shows must reach the person as it changes (a
    // desktop window): the screen presents each change once its thread is
    // idle, and once a frame while it is busy. False when the screen is only
    // looked at on demand (compose_screen).
    virtual bool presents_on_idle() const = 0;
    // True when the program's own input is all the input there is, so an
    // automation script may drive it; a desktop window is driven by the
    // person at it.
    virtual bool takes_automation() const = 0;
    // The window's own pixels as a view, when the screen can be composed
    // straight into them (XRGB8888, exactly `size`), so no copy of the whole
    // screen sits between the two; an empty surface otherwise (the default).
    // The view stays valid until the next call of this, or of
    // screen_resized(); present() of that view only shows what it holds.
    virtual Surface frame_buffer(Size) { return {}; }
    // Shows `area` (screen pixels) of the composed screen.
    virtual void present(const Surface& screen, const Rect& area) = 0;
    // The person's next input within timeout_ms (0: only what waits; -1: no
    // limit). False on timeout or when woken.
    virtual bool wait_event(InputEvent& out, int timeout_ms) = 0;
    // Makes a waiting (or the next) wait_event return; any thread.
    virtual void wake() = 0;
    virtual void set_cursor(SystemCursor cursor) = 0;
    // The program changed the screen's size: the backend follows.
    virtual void screen_resized(Size size) = 0;
    // The picture a desktop shows for the window (set_window_icon in
    // display.h); ignored where there is no desktop.
    virtual void set_window_icon(int size, const std::vector<uint32_t>& argb) = 0;

    // The clipboard of the desktop the screen is shown on. has_clipboard() is
    // false without one; then the other two fail (false, nullopt).
    virtual bool has_clipboard() const = 0;
    // Puts UTF-8 text on it; false when the desktop refused.
    virtual bool set_clipboard_text(const std::string& utf8) = 0;
    // Its text in UTF-8, empty when it holds none.
    virtual std::optional<std::string> clipboard_text() = 0;
};

// The backend of a kind, not yet open.
std::unique_ptr<DisplayBackend> make_display_backend(DisplayKind kind);

}  // namespace host::detail
