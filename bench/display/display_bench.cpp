// The display's figures, one measurement per run:
//   display_bench first-frame        time from process start (the spawn, given
//                                    by run.sh in TL_BENCH_SPAWN_NS) to the first
//                                    presented frame of a window that paints
//   display_bench present [N]        presenting the whole screen, N times
//   display_bench input [N]          injected key to presented frame, N times
//   display_bench idle [SECONDS]     CPU used by a program waiting for input
// The display comes from TUNELATHE_DISPLAY (sdl by default).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/display/display.h"
#include "host/display/input_event.h"
#include "host/display/paint_dc.h"
#include "host/display/screen.h"
#include "host/display/virtual_keys.h"
#include "host/gfx/device_font.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

using namespace host;

namespace {

// Seconds and nanoseconds are combined in 64 bits; int64_t{} widens before the multiply so a
// 32-bit time_t cannot overflow.
int64_t clock_ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

int64_t now_ns() {
    return clock_ns(CLOCK_MONOTONIC);
}

// The paint reads it to change colour and digit, so each key changes pixels on screen.
int frame_count = 0;  // the window's paints, changed by every key

// A key-down bumps the counter and invalidates the whole client area. A paint fills 8-pixel bands,
// with red rising down the window and blue set by frame_count % 64, then centres the last digit of
// the count.
LResult bench_proc(Hwnd h, uint32_t m, WParam w, LParam l) {
    if (m == WM_KEYDOWN) {
        ++frame_count;
        invalidate_rect(h, nullptr);
        return 0;
    }
    if (m != WM_PAINT) return def_window_proc(h, m, w, l);
    // Created once on the first paint; if creation fails, the text is skipped.
    static std::unique_ptr<DeviceFont> font = DeviceFont::create({-24, 700, false, false, u""});
    PaintDc paint(h);
    const Rect r = get_client_rect(h);
    for (int y = 0; y < r.height; y += 8)
        paint.dc().fill_rect(Rect(0, y, r.width, 8),
                             rgb(static_cast<uint8_t>(y * 255 / r.height), 0x60,
                                 static_cast<uint8_t>(0xC0 + frame_count % 64)));
    if (font)
        paint.dc().draw_text(*font, kWhite,
                             u"Tunelathe " + std::u16string(1, u'0' + frame_count % 10), r,
                             text_center | text_v_center | text_single_line);
    return 0;
}

Hwnd open_with_window() {
    std::string reason;
    if (!open_display(&reason)) {
        std::fprintf(stderr, "display_bench: %s\n", reason.c_str());
        std::exit(1);
    }
    register_class({u"Bench", 0, &bench_proc});
    WindowCreate c;
    c.class_name = u"Bench";
    c.title = u"Bench";
    c.style = WS_VISIBLE;
    // Leaves 52 pixels free at the top and 52 at the bottom of the screen.
    c.rect = Rect(0, 52, screen_size().width, screen_size().height - 104);
    const Hwnd w = create_window(c);
    set_foreground_window(w);
    return w;
}

// Takes the vector by value and sorts it; the median is the upper middle for an even count.
void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    std::printf("%-28s median %.3f ms  mean %.3f ms  min %.3f ms  max %.3f ms  (n=%zu)\n", what,
                ms[ms.size() / 2], sum / ms.size(), ms.front(), ms.back(), ms.size());
}

// Uses the realtime clock because the spawn time comes from another process, and the monotonic
// clock's values cannot be compared with it.
int first_frame() {
    // Wall-clock time, to compare with the spawn's (run.sh takes it with date).
    const int64_t start = clock_ns(CLOCK_REALTIME);
    open_with_window();
    const int64_t opened = clock_ns(CLOCK_REALTIME);
    pump_until_idle();
    detail::current_screen()->present();
    const int64_t end = clock_ns(CLOCK_REALTIME);
    const char* spawn = std::getenv("TL_BENCH_SPAWN_NS");
    // Prints nothing when TL_BENCH_SPAWN_NS is unset.
    if (spawn) std::printf("%.3f\n", (end - std::atoll(spawn)) / 1e6);
    // Where the time went: loading and starting the program, opening the
    // display, painting and showing the first frame.
    if (std::getenv("TL_BENCH_PHASES") && spawn)
        std::fprintf(stderr, "to main %.1f ms, open %.1f ms, paint and present %.1f ms\n",
                     (start - std::atoll(spawn)) / 1e6, (opened - start) / 1e6,
                     (end - opened) / 1e6);
    return 0;
}

int present(int n) {
    open_with_window();
    pump_until_idle();
    detail::Screen& screen = *detail::current_screen();
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        // Marking the whole screen dirty makes each present do the full work instead of returning
        // early.
        screen.mark_dirty(Rect(0, 0, screen_size().width, screen_size().height));
        const int64_t t0 = now_ns();
        screen.present();
        ms.push_back((now_ns() - t0) / 1e6);
    }
    report("present, whole screen", ms);
    return 0;
}

int input(int n) {
    open_with_window();
    pump_until_idle();
    detail::Screen& screen = *detail::current_screen();
    screen.present();
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        detail::InputEvent key;
        key.kind = detail::InputEvent::Kind::key_down;
        key.vk = VK_RIGHT;
        const int before = frame_count;
        const int64_t t0 = now_ns();
        screen.inject(key, 0);
        // The program's loop: the key, its repaint, the frame shown when idle.
        Message m;
        // Loops until the key has been handled (the counter moved) and the thread has nothing left
        // to do, dispatching messages or waiting briefly for more.
        while (frame_count == before || !thread_idle()) {
            if (peek_message(m, kNoWindow, 0, 0, PM_REMOVE))
                dispatch_message(m);
            else
                wait_message(5);
        }
        screen.present();
        ms.push_back((now_ns() - t0) / 1e6);
        // The key-up is sent after the timing and pumped, so the next pass starts from an idle
        // queue.
        key.kind = detail::InputEvent::Kind::key_up;
        screen.inject(key, 0);
        pump_until_idle();
    }
    report("input to presented frame", ms);
    return 0;
}

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // User plus system time, with the microsecond parts added as fractions of a second.
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int idle(double seconds) {
    open_with_window();
    pump_until_idle();
    const ThreadId ui = current_thread_id();
    // After the given time, a second thread posts WM_QUIT to the UI thread, which ends the
    // get_message loop below.
    std::thread quitter([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        post_thread_message(ui, WM_QUIT, 0, 0);
    });
    const double cpu0 = cpu_seconds();
    const int64_t t0 = now_ns();
    Message m;
    int messages = 0;
    while (get_message(m)) {
        // Only messages other than WM_QUIT are counted and dispatched.
        if (m.message == WM_QUIT) break;
        ++messages;
        dispatch_message(m);
    }
    const double wall = (now_ns() - t0) / 1e9, cpu = cpu_seconds() - cpu0;
    // The thread has already posted its message by now, so the join returns at once.
    quitter.join();
    std::printf("idle for %.2f s: CPU %.4f s (%.3f %%), %d messages handled\n", wall, cpu,
                100 * cpu / wall, messages);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // The count defaults to 200; present and input raise anything below 1 to 1.
    const int n = argc > 2 ? std::atoi(argv[2]) : 200;
    if (mode == "first-frame") return first_frame();
    if (mode == "present") return present(std::max(n, 1));
    if (mode == "input") return input(std::max(n, 1));
    // Idle reads seconds as a real number, defaulting to 5.
    if (mode == "idle") return idle(argc > 2 ? std::atof(argv[2]) : 5.0);
    std::fprintf(stderr, "usage: display_bench first-frame | present [N] | input [N] | idle [S]\n");
    return 2;
}
