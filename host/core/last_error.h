#pragma once
// The platform's last error code, per thread, as the log lines of the program
// print it ("... error=" + code). Host services set it on failure to the
// errno value that caused it (0 means no error).
#include <cstdint>

namespace host {

uint32_t get_last_error();
void set_last_error(uint32_t code);
// Copies errno into the last error and returns it.
uint32_t set_last_error_from_errno();

}  // namespace host
