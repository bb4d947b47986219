#include "host/display/headless/headless_backend.h"

#include <algorithm>
#include <chrono>

#include "host/core/tick_count.h"

namespace host::detail {

std::unique_ptr<DisplayBackend> make_headless_backend() {
    return std::make_unique<HeadlessBackend>();
}

bool HeadlessBackend::open(Size, std::string&) {
    return true;
}

void HeadlessBackend::present(const Surface&, const Rect&) {}

void HeadlessBackend::take_due(uint64_t now) {
    std::sort(later_.begin(), later_.end(), [](const Later& a, const Later& b) {
        return a.due_ms != b.due_ms ? a.due_ms < b.due_ms : a.order < b.order;
    });
    auto it = later_.begin();
    for (; it != later_.end() && it->due_ms <= now; ++it) ready_.push_back(it->event);
    later_.erase(later_.begin(), it);
}

bool HeadlessBackend::wait_event(InputEvent& out, int timeout_ms) {
    std::unique_lock guard(lock_);
    const uint64_t start = monotonic_ms();
    for (;;) {
        const uint64_t now = monotonic_ms();
        take_due(now);
        if (!ready_.empty()) {
            out = std::move(ready_.front());
            ready_.pop_front();
            return true;
        }
        if (woken_) {
            woken_ = false;
            return false;
        }
        if (timeout_ms >= 0 && now >= start + static_cast<uint64_t>(timeout_ms)) return false;
        // Sleeps until the timeout, the next input due, or a wake.
        uint64_t until = timeout_ms < 0 ? UINT64_MAX : start + static_cast<uint64_t>(timeout_ms);
        if (!later_.empty()) until = std::min(until, later_.front().due_ms);
        if (until == UINT64_MAX)
            changed_.wait(guard);
        else
            changed_.wait_for(guard, std::chrono::milliseconds(until - now));
    }
}

void HeadlessBackend::wake() {
    std::lock_guard guard(lock_);
    woken_ = true;
    changed_.notify_all();
}

void HeadlessBackend::inject(const InputEvent& event, int delay_ms) {
    std::lock_guard guard(lock_);
    if (delay_ms <= 0 && later_.empty()) {
        ready_.push_back(event);
    } else {
        // Never before what was injected earlier, so the order holds.
        uint64_t due = monotonic_ms() + static_cast<uint64_t>(std::max(delay_ms, 0));
        for (const Later& l : later_) due = std::max(due, l.due_ms);
        later_.push_back({due, next_order_++, event});
    }
    changed_.notify_all();
}

int HeadlessBackend::pending_input_delay() const {
    std::lock_guard guard(lock_);
    if (!ready_.empty()) return 0;
    if (later_.empty()) return -1;
    uint64_t due = UINT64_MAX;
    for (const Later& l : later_) due = std::min(due, l.due_ms);
    const uint64_t now = monotonic_ms();
    return due <= now ? 0 : static_cast<int>(due - now);
}

}  // namespace host::detail
