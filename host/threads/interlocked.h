#pragma once
// Interlocked counters: atomic 32-bit changes that return the new value.
#include <atomic>
#include <cstdint>

namespace host {

inline int32_t interlocked_increment(std::atomic<int32_t>& value) {
    return ++value;
}
inline int32_t interlocked_decrement(std::atomic<int32_t>& value) {
    return --value;
}
// Stores the new value and returns the old one.
inline int32_t interlocked_exchange(std::atomic<int32_t>& value, int32_t to) {
    return value.exchange(to);
}

}  // namespace host
