#pragma once
// The system idle timer: a program that plays sound resets it so that the
// device neither dims nor suspends. On the desktop the same wish keeps the
// screen saver away: the SDL window inhibits it while it is open (SDL's own
// default), and every reset is counted here so that the wish is observable.
#include <cstdint>

namespace host {

// Any thread.
void reset_idle_timer();
// Tick count (ms) of the last reset, 0 before any, and how many there were.
uint32_t idle_timer_last_reset();
uint64_t idle_timer_resets();

}  // namespace host
