#pragma once
// The headless display: the screen lives in memory only, and there is no
// person at it: all input is what the program injects (automation, tests),
// which the screen holds. Waiting blocks on a condition until the timeout or
// a wake, so an idle program sleeps. No clipboard of its own: the process
// keeps one.
#include <condition_variable>
#include <mutex>

#include "host/display/backend.h"

namespace host::detail {

class HeadlessBackend final : public DisplayBackend {
public:
    bool open(Size, std::string&) override { return true; }
    DisplayKind kind() const override { return DisplayKind::headless; }
    bool presents_on_idle() const override { return false; }
    bool takes_automation() const override { return true; }
    void present(const Surface&, const Rect&) override {}
    bool wait_event(InputEvent& out, int timeout_ms) override;
    void wake() override;
    void set_cursor(SystemCursor) override {}
    void screen_resized(Size) override {}
    void set_window_icon(int, const std::vector<uint32_t>&) override {}
    bool has_clipboard() const override { return false; }
    bool set_clipboard_text(const std::string&) override { return false; }
    std::optional<std::string> clipboard_text() override { return std::nullopt; }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool woken_ = false;
};

}  // namespace host::detail
