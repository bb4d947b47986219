/*
 * Reads the monotonic clock in milliseconds; the tick count keeps only its low 32 bits.
 */
#include "host/core/tick_count.h"

#include <time.h>

namespace host {

uint64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint32_t get_tick_count() {
    return static_cast<uint32_t>(monotonic_ms());
}

}  // namespace host
