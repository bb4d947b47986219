#pragma once
// A display backend that opens on a thread of its own. Opening a desktop
// window (loading the window system's libraries, connecting, reading the
// input method's compose table, making the window) takes tens of
// milliseconds, which the program spends meanwhile on its skin and its first
// form; the first frame then waits only for what is left of it.
//
// open() starts the thread and returns true; finish() waits for it and says
// how it went. start_preparing() may start the thread earlier, with the part of
// opening that shows nothing, before the program knows whether it will show
// a window at all; open() then goes on from there, and a backend destroyed
// without open() undoes what was prepared. Every call that needs the window waits for the thread
// first, except the ones that only leave word for it: a cursor or a window icon asked for meanwhile
// is handed over once the window is there (the arrow, which a new window shows anyway, is not), and
// a wake() meanwhile wakes the first wait. A backend that failed to open shows nothing, has no
// clipboard, and its only input is a close event, so a program that did not ask finish() ends as if
// its window was closed.
//
// The wrapped backend is used by the opening thread until finish(), and by
// the display's thread after it (wake() from any thread, as always).
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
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

    // Starts preparing (DisplayBackend::prepare) on the thread, which then
    // waits for open(); false without a thread to spare (open() does it all).
    bool start_preparing();
    // Starts opening, or lets the prepared thread go on, and returns true;
    // without a thread to spare it opens here and returns how that went.
    bool open(Size screen, std::string& reason) override;
    // Waits for the open to end; false with its reason when it failed. The
    // display's thread; again after the first call it returns the same.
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
    // A prepared thread's word to go on (open) or to stop (destruction).
    enum class Go { wait, open, stop };
    std::mutex go_lock_;
    std::condition_variable go_changed_;
    Go go_ = Go::wait;
    Size screen_;
    // Written by the opening thread, read after the join.
    bool opened_ = false;
    std::string reason_;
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
