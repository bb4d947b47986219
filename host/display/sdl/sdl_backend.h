#pragma once
// The desktop display: a resizable SDL window titled "Tunelathe" showing the
// device screen one to one. Input waits in SDL's event wait, which other
// threads wake with a pushed event of our own, so an idle program sleeps.
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "host/display/backend.h"
#include "host/display/sdl/sdl_library.h"
#include "host/display/sdl/x11_display_loss.h"

namespace host::detail {

class SdlBackend final : public DisplayBackend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;

    bool open(Size screen, std::string& reason) override;
    void present(const Surface& screen, const Rect& area) override;
    bool wait_event(InputEvent& out, int timeout_ms) override;
    void wake() override;
    void inject(const InputEvent& event, int delay_ms) override;
    int pending_input_delay() const override;
    void set_cursor(SystemCursor cursor) override;
    void screen_resized(Size size) override;

private:
    // True when the SDL event is input for us; false for what we ignore.
    bool translate(const SDL_Event& e, InputEvent& out);
    void set_icon();

    const sdl::Calls* sdl_ = nullptr;
    SDL_Window* window_ = nullptr;
    Uint32 window_id_ = 0;
    Uint32 wake_type_ = 0;
    // The pointer's last position: older SDL gives the wheel's event none.
    Point pointer_;
    std::atomic<bool> wake_pending_{false};
    std::map<SystemCursor, SDL_Cursor*> cursors_;
    std::unique_ptr<X11DisplayLoss> display_loss_;
    mutable std::mutex injected_lock_;
    std::deque<InputEvent> injected_;  // what SDL has no event for (resize, close)
};

}  // namespace host::detail
