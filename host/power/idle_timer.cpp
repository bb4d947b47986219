/*
 * Atomics hold the last reset's tick count and the number of resets; reset_idle_timer updates
 * both, and each reader loads one.
 */
#include "host/power/idle_timer.h"

#include <atomic>

#include "host/core/tick_count.h"

namespace host {

namespace {
std::atomic<uint32_t> last_reset{0};
std::atomic<uint64_t> resets{0};
}  // namespace

void reset_idle_timer() {
    last_reset = get_tick_count();
    ++resets;
}

uint32_t idle_timer_last_reset() {
    return last_reset;
}

uint64_t idle_timer_resets() {
    return resets;
}

}  // namespace host
