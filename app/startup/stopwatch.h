#pragma once
// Seconds from the system's millisecond tick count, for the start-up timings
// of the log. The count wraps after about 49.7 days; no correction is made.
namespace app {

class Stopwatch {
public:
    Stopwatch() { start(); }
    void start();
    // Seconds since the last (re)start, then restarts.
    double lap();
    double elapsed() const;

private:
    double started_ = 0;  // tick count in ms
};

// Started while static objects are initialised, before main runs.
Stopwatch& process_stopwatch();

}  // namespace app
