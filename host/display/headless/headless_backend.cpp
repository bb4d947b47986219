#include "host/display/headless/headless_backend.h"

#include <chrono>

namespace host::detail {

bool HeadlessBackend::wait_event(InputEvent&, int timeout_ms) {
    std::unique_lock guard(lock_);
    const auto woken = [this] { return woken_; };
    if (timeout_ms < 0)
        changed_.wait(guard, woken);
    else if (timeout_ms > 0)
        changed_.wait_for(guard, std::chrono::milliseconds(timeout_ms), woken);
    woken_ = false;
    return false;  // nobody at it: the only input is the program's own
}

void HeadlessBackend::wake() {
    std::lock_guard guard(lock_);
    woken_ = true;
    changed_.notify_all();
}

}  // namespace host::detail
