#pragma once
// The open display: the backend, the composed device screen, the program's
// own (injected) input and the input routing, installed as the user-interface
// thread's InputSource. Internal to host/ (display.h is the interface). UI
// thread, except wake() and inject().
#include <atomic>
#include <cstdint>
#include <memory>

#include "host/display/backend.h"
#include "host/display/display.h"
#include "host/display/injected_input.h"
#include "host/display/input_router.h"
#include "host/gfx/surface.h"
#include "host/window/input_source.h"

namespace host::detail {

// Work the display does when its thread is idle (the automation script).
class IdleTask {
public:
    virtual ~IdleTask() = default;
    // Called when nothing waits to be handled; returns how long the thread may
    // block before the next call (-1: until something happens).
    virtual int on_idle() = 0;
};

class Screen final : public InputSource {
public:
    explicit Screen(std::unique_ptr<DisplayBackend> backend);

    bool open(Size size, std::string& reason);
    DisplayKind kind() const { return backend_->kind(); }
    DisplayBackend& backend() { return *backend_; }
    // Input made by the program itself (automation, tests, benchmarks),
    // handled after what waits already; after delay_ms when positive.
    void inject(const InputEvent& event, int delay_ms = 0);
    // Milliseconds until the earliest injected input that waits is due (0:
    // now), -1 when none waits.
    int pending_input_delay() const { return injected_.next_delay(); }
    InputRouter& router() { return router_; }

    // The whole screen, composed now.
    const Surface& compose();
    // Part of the screen changed (painting): composed and presented when idle.
    void mark_dirty(const Rect& area);
    // Composes and presents what changed.
    void present();
    // The screen's new size (the caller has set the window system's size).
    void resize(Size size);
    void set_idle_task(IdleTask* task) { idle_task_ = task; }

    void wait_input(int timeout_ms) override;
    void wake() override { backend_->wake(); }

private:
    // Composes into the backend's window pixels when it offers them, else
    // into a surface of the screen's own; a change of the two redraws all.
    void follow_frame_buffer();
    void compose_area(const Rect& area);
    int run_idle_task(int timeout_ms);
    // The next input, injected or the backend's, within timeout_ms; false on
    // timeout or when woken.
    bool next_event(InputEvent& out, int timeout_ms);

    std::unique_ptr<DisplayBackend> backend_;
    InjectedInput injected_;
    InputRouter router_;
    Surface surface_;
    bool surface_borrowed_ = false;  // a view of the backend's frame buffer
    Rect dirty_;
    uint64_t layout_seen_ = ~uint64_t{0};
    uint64_t last_present_ms_ = 0;
    IdleTask* idle_task_ = nullptr;
};

// The open display of the process, or null.
Screen* current_screen();

}  // namespace host::detail
