#pragma once
// What a display backend does: present pixels and hand over input. The queue,
// timers, painting, composition and input routing stay in host/; the two
// backends (sdl/, headless/) run under the same code. Called on the display's
// thread, except wake().
#include <memory>
#include <string>

#include "host/display/display.h"
#include "host/display/input_event.h"
#include "host/gfx/surface.h"
#include "host/shell/cursor.h"

namespace host::detail {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // Opens the backend for a screen of the given size; false with a reason.
    virtual bool open(Size screen, std::string& reason) = 0;
    // Shows `area` (screen pixels) of the composed screen.
    virtual void present(const Surface& screen, const Rect& area) = 0;
    // The next input within timeout_ms (0: only what waits; -1: no limit).
    // False on timeout or when woken.
    virtual bool wait_event(InputEvent& out, int timeout_ms) = 0;
    // Makes a waiting (or the next) wait_event return; any thread.
    virtual void wake() = 0;
    // Input made by the program itself (automation, tests, benchmarks), handled
    // after what waits already; after delay_ms when positive.
    virtual void inject(const InputEvent& event, int delay_ms = 0) = 0;
    // Milliseconds until the earliest injected input that waits is due (0:
    // now), -1 when none waits.
    virtual int pending_input_delay() const = 0;
    bool input_pending() const { return pending_input_delay() >= 0; }
    virtual void set_cursor(SystemCursor cursor) = 0;
    // The program changed the screen's size: the backend follows.
    virtual void screen_resized(Size size) = 0;
};

std::unique_ptr<DisplayBackend> make_headless_backend();
std::unique_ptr<DisplayBackend> make_sdl_backend();

}  // namespace host::detail
