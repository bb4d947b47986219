#pragma once
// Input the program makes itself (automation, tests, benchmarks), held by the
// screen until it is due: delivered in the order injected, each no earlier
// than its delay, whatever backend shows the screen. Any thread.
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "host/display/input_event.h"

namespace host::detail {

class InjectedInput {
public:
    // Queues an event, due after delay_ms when positive; never before one
    // injected earlier, so the order holds.
    void push(const InputEvent& event, int delay_ms);
    // The earliest event that is due; false when none is.
    bool take_due(InputEvent& out);
    // Milliseconds until the earliest event is due (0: now), -1 when none waits.
    int next_delay() const;

private:
    struct Later {
        uint64_t due_ms;
        uint64_t order;  // keeps events due at the same time in order
        InputEvent event;
    };

    mutable std::mutex lock_;
    std::deque<InputEvent> ready_;
    std::vector<Later> later_;  // sorted by (due_ms, order)
    uint64_t next_order_ = 0;
};

}  // namespace host::detail
