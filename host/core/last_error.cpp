/*
 * Keeps one error code per thread in a thread_local, so a code set on one thread never shows on
 * another.
 */
#include "host/core/last_error.h"

#include <cerrno>

namespace host {
namespace {
thread_local uint32_t last_error = 0;
}

uint32_t get_last_error() {
    return last_error;
}
void set_last_error(uint32_t code) {
    last_error = code;
}
uint32_t set_last_error_from_errno() {
    last_error = static_cast<uint32_t>(errno);
    return last_error;
}

}  // namespace host
