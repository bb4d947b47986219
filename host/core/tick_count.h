#pragma once
// The millisecond tick count: monotonic, unsigned 32-bit, wrapping after about
// 49.7 days. Differences of two counts are taken modulo 2^32 by the callers.
#include <cstdint>

namespace host {

uint32_t get_tick_count();

// Milliseconds of the monotonic clock, 64-bit (does not wrap); the tick count
// is its low 32 bits.
uint64_t monotonic_ms();

}  // namespace host
