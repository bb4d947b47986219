/*
 * Splits injected input into events that are ready now and later ones with due times, all under
 * one lock so any thread may push or take.
 */
#include "host/display/injected_input.h"

#include <algorithm>

#include "host/core/tick_count.h"

namespace host::detail {

void InjectedInput::push(const InputEvent& event, int delay_ms) {
    std::lock_guard guard(lock_);
    // An immediate event goes straight to ready only when nothing waits in later_; otherwise it
    // queues behind the waiting ones.
    if (delay_ms <= 0 && later_.empty()) {
        ready_.push_back(event);
        return;
    }
    uint64_t due = monotonic_ms() + static_cast<uint64_t>(std::max(delay_ms, 0));
    // Raising the due time to the last one keeps later_ sorted: push(a, 100) then push(b, 10)
    // gives b the due time of a, so b still follows a.
    if (!later_.empty()) due = std::max(due, later_.back().due_ms);
    later_.push_back({due, next_order_++, event});
}

bool InjectedInput::take_due(InputEvent& out) {
    std::lock_guard guard(lock_);
    // At most one later event moves per call, and only when nothing is ready, so ready events
    // always go first.
    if (ready_.empty() && !later_.empty() && later_.front().due_ms <= monotonic_ms()) {
        ready_.push_back(std::move(later_.front().event));
        later_.erase(later_.begin());
    }
    if (ready_.empty()) return false;
    out = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

int InjectedInput::next_delay() const {
    std::lock_guard guard(lock_);
    if (!ready_.empty()) return 0;
    if (later_.empty()) return -1;
    const uint64_t now = monotonic_ms();
    const uint64_t due = later_.front().due_ms;
    return due <= now ? 0 : static_cast<int>(due - now);
}

}  // namespace host::detail
