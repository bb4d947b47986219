/*
 * Measures seconds from the tick count. lap returns the time since the last start or lap and
 * restarts there, while elapsed reads the time without restarting. process_stopwatch is one shared
 * instance.
 */
#include "app/startup/stopwatch.h"

#include "host/core/tick_count.h"

namespace app {

namespace {
double now() {
    return double(host::get_tick_count());
}
}  // namespace

void Stopwatch::start() {
    started_ = now();
}

double Stopwatch::lap() {
    const double t = now();
    // Ticks are scaled by 0.001, so 1500 ticks give 1.5 seconds.
    const double seconds = (t - started_) * 0.001;
    started_ = t;
    return seconds;
}

double Stopwatch::elapsed() const {
    return (now() - started_) * 0.001;
}

namespace {
Stopwatch the_process_stopwatch;
}  // namespace

Stopwatch& process_stopwatch() {
    return the_process_stopwatch;
}

}  // namespace app
