#pragma once
// The desktop display: a resizable SDL window titled "Tunelathe" showing the
// device screen one to one, with the desktop's clipboard. Input waits in
// SDL's event wait, which other threads wake with a pushed event of our own,
// so an idle program sleeps.
#include <atomic>
#include <map>
#include <memory>

#include "host/display/backend.h"
#include "host/display/sdl/x11_display_loss.h"
#include "host/sdl/sdl_library.h"

namespace host::detail {

class SdlBackend final : public DisplayBackend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;

    bool prepare(std::string& reason) override;
    bool open(Size screen, std::string& reason) override;
    DisplayKind kind() const override { return DisplayKind::sdl; }
    bool presents_on_idle() const override { return true; }
    bool takes_automation() const override { return false; }
    Surface frame_buffer(Size size) override;
    void present(const Surface& screen, const Rect& area) override;
    bool wait_event(InputEvent& out, int timeout_ms) override;
    void wake() override;
    void set_cursor(SystemCursor cursor) override;
    void screen_resized(Size size) override;
    void set_window_icon(int size, const std::vector<uint32_t>& argb) override;
    bool has_clipboard() const override { return window_ != nullptr; }
    bool set_clipboard_text(const std::string& utf8) override;
    std::optional<std::string> clipboard_text() override;

private:
    // True when the SDL event is input for us; false for what we ignore.
    bool translate(const SDL_Event& e, InputEvent& out);

    const sdl::Calls* sdl_ = nullptr;
    SDL_Window* window_ = nullptr;
    Uint32 window_id_ = 0;
    Uint32 wake_type_ = 0;
    // The pointer's last position: older SDL gives the wheel's event none.
    Point pointer_;
    std::atomic<bool> wake_pending_{false};
    std::map<SystemCursor, SDL_Cursor*> cursors_;
    std::unique_ptr<X11DisplayLoss> display_loss_;
};

}  // namespace host::detail
