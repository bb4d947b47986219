// tunelathe-peaks-bench FILE [RUNS]: the overview of a song as the program
// makes it (workers at low priority, the cache in $XDG_CACHE_HOME), from the
// start of the analysis: the first pairs shown, the exact overview complete,
// and the same from the cache. Prints medians in ms, and the peaks' bytes.
// Beside the wall times, the process's CPU time to the same moments: on a
// machine busy with other work the low-priority workers wait for their turn,
// which stretches the wall times but not the CPU times.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "audio/peaks/peak_analysis.h"
#include "host/fs/device_path.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// User and system time of the whole process, in ms.
double cpu_ms() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Times {
    double first = 0, exact = 0;
    double first_cpu = 0, exact_cpu = 0;
    int64_t pairs = 0;
    audio::PeakOutcome outcome = audio::PeakOutcome::idle;
};

Times measure(const std::u16string& path, bool cache) {
    audio::PeakAnalysis::Options o;
    o.use_cache = cache;
    audio::PeakAnalysis analysis(o);
    Times t;
    const Clock::time_point start = Clock::now();
    const double cpu_start = cpu_ms();
    analysis.start(path);
    while (analysis.track().filled() == 0 && !analysis.track().complete())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    t.first = ms_since(start);
    t.first_cpu = cpu_ms() - cpu_start;
    while (!analysis.track().exact() || !analysis.track().complete())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    t.exact = ms_since(start);
    t.exact_cpu = cpu_ms() - cpu_start;
    t.pairs = analysis.track().filled();
    t.outcome = analysis.outcome();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tunelathe-peaks-bench FILE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::u16string path = host::to_device_path(std::filesystem::absolute(argv[1]));
    std::vector<double> first, exact, cached, first_cpu, exact_cpu;
    int64_t pairs = 0;
    for (int i = 0; i < runs; ++i) {
        // The first run misses the cache (the script gives a fresh one) and fills it.
        const Times t = measure(path, i == 0);
        if (t.outcome == audio::PeakOutcome::cached)
            std::fprintf(stderr, "note: the cache was not empty\n");
        first.push_back(t.first);
        exact.push_back(t.exact);
        first_cpu.push_back(t.first_cpu);
        exact_cpu.push_back(t.exact_cpu);
        pairs = t.pairs;
    }
    for (int i = 0; i < runs; ++i) {
        const Times t = measure(path, true);
        if (t.outcome != audio::PeakOutcome::cached) std::fprintf(stderr, "note: no cache hit\n");
        cached.push_back(t.exact);
    }
    std::printf(
        "first %.1f ms (cpu %.1f), exact %.1f ms (cpu %.1f), cached %.1f ms, %lld pairs (%lld "
        "bytes)\n",
        median(first), median(first_cpu), median(exact), median(exact_cpu), median(cached),
        static_cast<long long>(pairs), static_cast<long long>(pairs * 2));
    return 0;
}
