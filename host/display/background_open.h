#pragma once
// A display backend whose slow part of opening runs on a thread of its own.
// Opening a desktop window means loading the window system's libraries,
// connecting and reading the input method's compose table (tens of
// milliseconds, all of it showing nothing) and then making the window (about
// a millisecond). The first part runs on the thread while the program loads
// its skin and paints its first form; the window itself opens when finish()
// asks for it, just before the first frame, so it appears with its content.
//
// start_preparing() starts the thread, even before the program knows whether
// it will show a window at all (a backend destroyed unopened undoes what was
// prepared); open() starts it when that did not, and returns true; finish()
// waits for it, opens the window on the calling thread and says how it went.
// Every call that needs the window finishes first, except the ones that only
// leave word for it: a cursor or a window icon asked for meanwhile is handed
// over once the window is there (the arrow, which a new window shows anyway,
// is not), and a wake() meanwhile wakes the first wait. A backend that failed
// to open shows nothing, has no clipboard, and its only input is a close
// event, so a program that did not ask finish() ends as if its window was
// closed.
//
// The wrapped backend is used by the preparing thread until it ends, and by
// the display's thread after it (wake() from any thread, as always).
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/display/backend.h"

namespace host::detail {

class BackgroundOpen final : public DisplayBackend {
public:
    explicit BackgroundOpen(std::unique_ptr<DisplayBackend> backend);
    // Waits for the thread, then the wrapped backend closes.
    ~BackgroundOpen() override;
    BackgroundOpen(const BackgroundOpen&) = delete;
    BackgroundOpen& operator=(const BackgroundOpen&) = delete;

    // Starts preparing (DisplayBackend::prepare) on the thread; false without
    // a thread to spare (then open() and finish() do it all).
    bool start_preparing();
    // Prepares on the calling thread instead, unless that began already.
    void prepare_here();
    // Notes the screen's size and starts preparing unless that began
    // already; true.
    bool open(Size screen, std::string& reason) override;
    // Waits for the preparation and opens the window; false with the reason
    // when either failed. The display's thread; later calls return the same.
    bool finish(std::string& reason);

    DisplayKind kind() const override { return backend_->kind(); }
    bool presents_on_idle() const override { return backend_->presents_on_idle(); }
    bool takes_automation() const override { return backend_->takes_automation(); }
    Surface frame_buffer(Size size) override;
    void present(const Surface& screen, const Rect& area) override;
    bool wait_event(InputEvent& out, int timeout_ms) override;
    void wake() override;
    void set_cursor(SystemCursor cursor) override;
    void screen_resized(Size size) override;
    void set_window_icon(int size, const std::vector<uint32_t>& argb) override;
    bool has_clipboard() const override;
    bool set_clipboard_text(const std::string& utf8) override;
    std::optional<std::string> clipboard_text() override;

private:
    // The wrapped backend once it is open, else null; waits for the thread.
    DisplayBackend* ready();

    std::unique_ptr<DisplayBackend> backend_;
    std::thread thread_;
    Size screen_;
    // Written by the preparing thread, read after the join.
    bool prepared_ = false;
    bool prepare_done_ = false;
    std::string reason_;
    bool opened_ = false;
    // The display's thread: whether finish() ran, and what waits to be handed over.
    bool finished_ = false;
    bool closed_told_ = false;
    std::optional<SystemCursor> cursor_;
    int icon_size_ = 0;
    std::vector<uint32_t> icon_;
    // wake() before the window was there, from any thread.
    std::atomic<bool> usable_{false};
    std::atomic<bool> wake_missed_{false};
};

}  // namespace host::detail
