#pragma once
// The headless display: the screen lives in memory only, and input is what
// the program injects (automation, tests). Waiting blocks on a condition
// until input is due or the thread is woken, so an idle program sleeps.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "host/display/backend.h"

namespace host::detail {

class HeadlessBackend final : public DisplayBackend {
public:
    bool open(Size screen, std::string& reason) override;
    void present(const Surface& screen, const Rect& area) override;
    bool wait_event(InputEvent& out, int timeout_ms) override;
    void wake() override;
    void inject(const InputEvent& event, int delay_ms) override;
    int pending_input_delay() const override;
    void set_cursor(SystemCursor) override {}
    void screen_resized(Size) override {}

private:
    struct Later {
        uint64_t due_ms;
        uint64_t order;  // keeps events due at the same time in order
        InputEvent event;
    };
    // Moves the input that is due into the ready list (lock held).
    void take_due(uint64_t now);

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<InputEvent> ready_;
    std::vector<Later> later_;
    uint64_t next_order_ = 0;
    bool woken_ = false;
};

}  // namespace host::detail
