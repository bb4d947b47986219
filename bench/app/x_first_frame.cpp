// x_first_frame PROGRAM [ARGS...]: starts the program on the X display and
// watches the X server for its window, without the program's help: the time
// from the spawn to the window's mapping, to its first presented frame (the
// first image of it that is not one flat colour) and to the frame that stays
// (the first image equal to the one it still shows a second later, so the
// whole main form). Prints the three in milliseconds on one line, then the
// processor time (user and system, all its threads, ended ones too) the
// program had used when its first frame showed, then ends the program.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <dirent.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int ignore_errors(Display*, XErrorEvent*) {
    return 0;  // a window read while it is not viewable yet
}

// A hash of the window's pixels, and whether they are all one colour; false
// when the window cannot be read.
bool read_window(Display* display, Window window, uint64_t& hash, bool& flat) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
    XImage* image =
        XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return false;
    hash = 1469598103934665603ull;
    flat = true;
    const unsigned long first = XGetPixel(image, 0, 0);
    for (int y = 0; y < a.height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(image->data + y * image->bytes_per_line);
        for (int i = 0; i < a.width * image->bits_per_pixel / 8; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    for (int y = 0; y < a.height && flat; y += 7)
        for (int x = 0; x < a.width && flat; x += 7) flat = XGetPixel(image, x, y) == first;
    XDestroyImage(image);
    return true;
}

// The processor time of the process `pid`, summed over its threads (each
// thread's schedstat starts with its time on a processor in nanoseconds,
// finer than the clock ticks of /proc/PID/stat). A thread that has ended is
// no longer listed, so each one's last reading is kept: sample() at every
// look, and the total counts the threads that finished their work already
// (such as one that opened the window), up to the last look before they ended.
class ProcessorTime {
public:
    explicit ProcessorTime(pid_t pid) : tasks_("/proc/" + std::to_string(pid) + "/task") {}

    void sample() {
        DIR* dir = opendir(tasks_.c_str());
        if (!dir) return;
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            const std::string path = tasks_ + "/" + entry->d_name + "/schedstat";
            if (FILE* f = std::fopen(path.c_str(), "r")) {
                unsigned long long ns = 0;
                if (std::fscanf(f, "%llu", &ns) == 1) threads_[entry->d_name] = double(ns) / 1e6;
                std::fclose(f);
            }
        }
        closedir(dir);
    }
    // Milliseconds, -1 when nothing could be read.
    double total_ms() const {
        if (threads_.empty()) return -1;
        double total = 0;
        for (const auto& [tid, ms] : threads_) total += ms;
        return total;
    }

private:
    std::string tasks_;
    std::map<std::string, double> threads_;
};

// The first top-level window mapped after the spawn, or 0 after `limit_ms`.
Window wait_for_map(Display* display, Clock::time_point start, double limit_ms,
                    ProcessorTime& cpu) {
    while (ms_since(start) < limit_ms) {
        cpu.sample();
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapNotify) return e.xmap.window;
        }
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 5);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x_first_frame PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_first_frame: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "x_first_frame: cannot start %s\n", argv[1]);
        return 1;
    }
    int status = 1;
    ProcessorTime cpu(pid);
    const Window window = wait_for_map(display, start, 10000, cpu);
    const double mapped = ms_since(start);
    if (window) {
        // Every change of the window's image, with its time.
        std::vector<std::pair<double, uint64_t>> changes;
        double first = -1, first_cpu = -1, last_change = mapped;
        uint64_t hash = 0, previous = 0;
        bool flat = true;
        while (ms_since(start) - last_change < 1000 && ms_since(start) < 10000) {
            // A pause between reads leaves the processor to the program.
            poll(nullptr, 0, 2);
            if (first < 0) cpu.sample();
            if (!read_window(display, window, hash, flat)) continue;
            if (!flat && first < 0) {
                first = ms_since(start);
                cpu.sample();
                first_cpu = cpu.total_ms();
            }
            if (changes.empty() || hash != previous) {
                last_change = ms_since(start);
                changes.emplace_back(last_change, hash);
                previous = hash;
            }
        }
        double settled = -1;
        for (const auto& [at, h] : changes)
            if (h == previous) {
                settled = at;
                break;
            }
        std::printf("%.2f %.2f %.2f %.2f\n", mapped, first, settled, first_cpu);
        status = first < 0 ? 1 : 0;
    } else {
        std::fprintf(stderr, "x_first_frame: no window within 10 s\n");
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return status;
}
